/*
 * Places the top, foot and bent top of a stem and builds its rest and bent curves from them,
 * replacing whatever the two output curves held.
 */
#include "scenes/zived/Stem.h"

#include <cmath>

namespace democore {

using demomath::Vector3;

Vector3 Stem::grow(const Vector3& top, float footAngle, float footReach, float bendAngle, float bendReach,
                demomath::BezierCurve& rest, demomath::BezierCurve& bent)
{
    const Vector3 down(0.0f, -1.0f, 0.0f);
    // Angle 0 points along +z, a quarter turn along +x.
    Vector3 foot = top + Vector3(std::sin(footAngle) * footReach, 0.0f, std::cos(footAngle) * footReach);
    foot.y = GroundY;
    rest = demomath::BezierCurve();
    rest.addPoint(top, top + down);
    rest.addPoint(foot, foot);
    rest.compile();

    const Vector3 bentTop = top + Vector3(std::sin(bendAngle) * bendReach, 0.0f, std::cos(bendAngle) * bendReach);
    bent = demomath::BezierCurve();
    bent.addPoint(bentTop, bentTop + down);
    // Using the same foot as the rest curve keeps the stem rooted while its top sways.
    bent.addPoint(foot, foot);
    bent.compile();
    return bentTop;
}

} // namespace democore
