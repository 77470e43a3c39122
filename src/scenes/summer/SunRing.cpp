/*
 * Turns the ring settings into a list of ready placed nodes, each with its tip resting on the ring
 * until SunNode::update moves it.
 */
#include "scenes/summer/SunRing.h"

#include "core/math/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace democore {

std::vector<SunNode> SunRing::build() const
{
    std::vector<SunNode> nodes;
    const int n = std::min(count, MaxNodes);
    if (n <= 0)
        return nodes;
    nodes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A single node has no spacing to divide: it sits at angle 0.
        const float a = n > 1 ? (static_cast<float>(i) / static_cast<float>(n - 1)) * demomath::TWO_PI : 0.0f;
        // Sine goes to x and cosine to y, so angle 0 points along +y and growing angles turn
        // towards +x.
        const demomath::Vector3 d(std::sin(a), std::cos(a), 0.0f);
        const demomath::Vector3 inner = d * radius;
        // Reach counts from the centre: radius 5 with a drawn length of 2 ends the stream at 7.
        const float reach = streamLength.random() + radius;
        const demomath::Vector3 outer = d * reach;
        // The node's current and base colours are not set here; its first update fills them.
        SunNode node;
        node.start = inner + centre;
        node.end = outer + centre;
        node.position = node.start;
        node.time = demomath::randFloat(1.0f);
        node.speed = speed.random();
        node.phase = demomath::randFloat(1.0f) * 2.0f * demomath::PI;
        node.color1 = color1;
        node.color2 = color2;
        nodes.push_back(node);
    }
    return nodes;
}

} // namespace democore
