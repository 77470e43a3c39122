// ErrorPanel: developer mode's list of the last load's script and shader errors, drawn over the
// frame in a dark translucent box at the top of the window with the font "debugfont". Long
// messages wrap; past a fixed number of lines the rest is summed up as "... and N more".
#pragma once

#include <string>
#include <vector>

namespace democore {

class Font;
class LoadProblems;

class ErrorPanel {
public:
    // Text lines the panel shows at most, the title not counted.
    static constexpr int MaxLines = 14;
    // The debug font's glyphs are large; the panel draws them at this scale on a window of the
    // tuned height (DrawingScale), scaled by the window's height on others.
    static constexpr float TextScale = 0.5f;

    // Draws nothing when there are no problems. The box starts below the debug overlay's lines.
    void draw(const LoadProblems& problems);

    // The panel's lines for a text width in pixels (at the font's current scale); the title
    // first. Kept until the problems or the width change.
    const std::vector<std::string>& layout(const LoadProblems& problems, const Font& font, float width);

    // Word-wraps text to width (a word longer than a line is cut); at least one line.
    static std::vector<std::string> wrap(const Font& font, const std::string& text, float width);

private:
    std::vector<std::string> lines_;
    const LoadProblems* laidOut_ = nullptr;
    unsigned revision_ = 0;
    float width_ = -1.0f;
    float widest_ = 0.0f;
};

} // namespace democore
