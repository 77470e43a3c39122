// SunNode: one node of Summer's sun, a point on the ring with a radial stream whose tip pulses
// between the ring and the stream's outer end while its colour swings between two colours.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector3.h"

namespace democore {

struct SunNode {
    demomath::Color3 color1;       // the two colours the node swings between
    demomath::Color3 color2;
    demomath::Color3 currentColor; // colour of this step (feedback pass)
    demomath::Color3 baseColor;    // copy of color1 made by each update (direct pass)
    demomath::Vector3 start;       // point on the ring
    demomath::Vector3 end;         // outer end of the stream
    demomath::Vector3 position;    // tip of the stream, between start and end
    float phase = 0.0f;            // random phase in [0, 2π)
    float speed = 0.0f;            // phase advance per step
    float time = 0.0f;             // accumulated phase, starts random in [0, 1)

    // One 10 ms step: advance the phase, swing the colour, move the tip.
    void update();
};

} // namespace democore
