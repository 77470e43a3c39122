// PoemTable: a scene's timed lines (poem and credits) as the scene was tuned: each line's text,
// its stanza and row, its fade times and colour, and the top of every stanza in pixels of a
// window DrawingScale::ReferenceHeight high. PoemLayout turns it into places on a real window.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Range.h"

#include <string>
#include <vector>

namespace democore {

struct PoemTable {
    struct Line {
        std::string text;
        int stanza = 0;
        int row = 0;
        demomath::Range fadeIn;  // demo ms: alpha 0 at minimum, 1 at maximum
        demomath::Range fadeOut; // demo ms: alpha 1 at minimum, 0 at maximum
        demomath::Color3 color{1.0f, 1.0f, 1.0f};
        bool drift = true;
        // On the row of the line before, starting a gap after its text (the credits).
        bool followsPrevious = false;
    };

    std::vector<Line> lines;
    // Top of each stanza's first row, tuned pixels from the top.
    std::vector<float> stanzaTops;
};

} // namespace democore
