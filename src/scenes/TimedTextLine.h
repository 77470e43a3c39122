// TimedTextLine: one line of a TimedText, shown between two absolute demo times.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Range.h"

#include <string>

namespace democore {

struct TimedTextLine {
    std::string text;
    float x = 0.0f;         // left edge, window pixels from the left
    float y = 0.0f;         // top edge, window pixels from the top
    float scale = 1.0f;     // size argument of Font::drawText
    demomath::Range fadeIn;  // ms: alpha 0 at minimum, 1 at maximum
    demomath::Range fadeOut; // ms: alpha 1 at minimum, 0 at maximum
    demomath::Color3 color;
    float progress = 0.0f; // 0..1 between fadeIn.minimum and fadeOut.maximum; 0 until first drawn
    float driftX = 0.0f;   // total drift in pixels over the line's life
    float driftY = 0.0f;
};

} // namespace democore
