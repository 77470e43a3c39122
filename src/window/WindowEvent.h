// WindowEvent: one window message in platform-free form. SDL events are translated into it, and
// tests feed it to the window directly, so both go through the same handling.
#pragma once

#include <cstdint>
#include <string>

namespace democore {

struct WindowEvent {
    enum class Type {
        Other,      // anything the window does not act on (still ends the key-press cycle)
        Resize,     // new client size in width, height
        Minimise,   // the window was minimised; sizes stay
        Close,      // close request from the title bar
        Quit,       // the quit request itself
        KeyDown,    // key = virtual-key code (auto-repeat comes as more KeyDowns)
        KeyUp,      // key = virtual-key code
        MouseButton, // button 1 left, 2 middle, 3 right; buttonDown
        MouseMove,  // x, y
        Wheel,      // wheel steps in wheel
        Text,       // typed characters in text, UTF-8 (only while text input is on)
    };

    Type type = Type::Other;
    int key = 0;
    int width = 0;
    int height = 0;
    int button = 0;
    bool buttonDown = false;
    float x = 0.0f;
    float y = 0.0f;
    float wheel = 0.0f;
    std::string text;
    // When the platform took the event from the system, on the host's steady clock (the clock
    // the heard position is tied to) in nanoseconds; 0 when unknown, as for made-up events.
    std::int64_t hostNs = 0;
};

} // namespace democore
