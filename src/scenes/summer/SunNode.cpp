/*
 * Advances one node by a step: a single accumulated phase drives both the colour swing and a tip
 * pulse four times as fast.
 */
#include "scenes/summer/SunNode.h"

#include <cmath>

namespace democore {

void SunNode::update()
{
    time += speed;
    const float swing = std::sin(time + phase) * 0.5f + 0.5f;
    currentColor = color1 + (color2 - color1) * swing;
    baseColor = color1;
    const float pulse = std::sin((phase + time) * 4.0f) * 0.5f + 0.5f;
    position = start + (end - start) * pulse;
}

} // namespace democore
