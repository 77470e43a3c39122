// PointerState: the mouse as one frame sees it, read once a frame apart from the one window
// message: where it is, which buttons are held, and how far the wheel turned since the last read.
#pragma once

#include <array>

namespace democore {

struct PointerState {
    enum Button { Left, Right, Middle, ButtonCount };

    // Window pixels, y down; meaningful only while inside.
    float x = 0.0f;
    float y = 0.0f;
    // The pointer is over the window.
    bool inside = false;
    // Held now, or pressed since the last read: a click shorter than a frame is still seen once.
    std::array<bool, ButtonCount> buttons{};
    // Presses since the last read (two in one frame are a double click however slow the frame),
    // and where the first of them was.
    std::array<int, ButtonCount> presses{};
    float pressX = 0.0f;
    float pressY = 0.0f;
    // Wheel steps since the last read, away from the user positive.
    float wheel = 0.0f;
};

} // namespace democore
