// SunRing: the settings Summer's sun is built from, and the building of its nodes.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Range.h"
#include "core/math/Vector3.h"
#include "scenes/summer/SunNode.h"

#include <vector>

namespace democore {

// What the ring is built from (the "sun..." parameters of the namespace "summer").
struct SunRing {
    int count = 0;
    float radius = 0.0f;
    demomath::Vector3 centre;
    demomath::Range speed;        // per-node phase advance per step
    demomath::Color3 color1;
    demomath::Color3 color2;
    demomath::Range streamLength; // extra length of each stream beyond the ring

    // The most nodes a ring gets; a larger count is cut to this.
    static constexpr int MaxNodes = 2048;

    // Node i sits at angle (i / (count − 1))·2π on the ring in the xy plane, so the first and the
    // last node both lie at angle 0 and close the ring. Random draws per node, in this order:
    // stream length, time, speed, phase. A count of 1 gives one node at angle 0; 0 or less none.
    std::vector<SunNode> build() const;
};

} // namespace democore
