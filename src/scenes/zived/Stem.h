// Stem: the two shapes a flower stem and a timothy stalk share. Each is a Bezier curve from its
// top, leaving straight down, to a foot on the ground; the bent shape starts from the top pushed
// aside and ends at the same foot.
#pragma once

#include "core/math/BezierCurve.h"
#include "core/math/Vector3.h"

namespace democore {

class Stem {
public:
    static constexpr float GroundY = -2.0f;

    // The foot lies footReach from below top at footAngle; the bent top bendReach from top at
    // bendAngle (angles about the y axis); answers the bent top. The callers draw the four values
    // in their own order.
    static demomath::Vector3 grow(const demomath::Vector3& top, float footAngle, float footReach, float bendAngle, float bendReach,
                     demomath::BezierCurve& rest, demomath::BezierCurve& bent);
};

} // namespace democore
