// InputGate: what of the keyboard and the mouse reaches the demo while developer mode's panel
// uses them. While the panel has the keyboard (a text field, a drag) the developer keys do
// nothing, and a key that went down then stays the panel's until it is released, so the Enter
// that ends a text entry does not start a mark once the field lets go. While the panel has the
// mouse, the timeline strip gets no pointer. Escape is not read through here: it always ends the
// demo. No GL, no ImGui.
#pragma once

#include "window/PointerState.h"

#include <bitset>
#include <functional>
#include <optional>

namespace democore {

class InputGate {
public:
    using IsDown = std::function<bool(int vk)>;
    static constexpr int KeyCount = 256;

    // After the panel's frame: what it holds for the next frame.
    void setTaken(bool keyboard, bool mouse);
    bool keyboardTaken() const { return keyboard_; }
    bool mouseTaken() const { return mouse_; }

    // Where the keys are read, before reading them: every key held while the keyboard is taken
    // is the panel's; a released key is free again.
    void refresh(const IsDown& isDown);
    // Whether the developer keys may act on vk now.
    bool passes(int vk) const;

    // The pointer the timeline strip may see: none while the panel has the mouse.
    std::optional<PointerState> pointerForStrip(const PointerState& pointer) const;

private:
    bool keyboard_ = false;
    bool mouse_ = false;
    std::bitset<KeyCount> kept_;
};

} // namespace democore
