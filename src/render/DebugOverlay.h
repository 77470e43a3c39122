// DebugOverlay: text lines that scenes add while they draw, shown in the top-left corner with
// the font "debugfont" after the scenes and emptied at the start of every frame.
#pragma once

#include <string>
#include <vector>

namespace democore {

class DebugOverlay {
public:
    static DebugOverlay& instance();

    void clear() { lines_.clear(); }
    void addLine(const std::string& text) { lines_.push_back(text); }
    // Draws the lines top-down at three quarters of the font's scale on a window of the tuned
    // height (scaled by the window's height on others), then restores the font's scale.
    void draw();

    const std::vector<std::string>& lines() const { return lines_; }
    // Window y (pixels, down) below the last line draw() puts up; 0 without lines or font.
    float bottom() const;

private:
    DebugOverlay() = default;

    std::vector<std::string> lines_;
};

} // namespace democore
