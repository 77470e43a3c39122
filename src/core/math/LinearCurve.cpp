// LinearCurve: straight segments between successive points.
#include "core/math/LinearCurve.h"

#include <cmath>

namespace demomath {

void LinearCurve::addPoint(const Vector3& point)
{
    points_.push_back(point);
}

void LinearCurve::clear()
{
    points_.clear();
}

Vector3 LinearCurve::getValue(float t) const
{
    const int m = static_cast<int>(points_.size());
    // Written as a negated range test so that a NaN t is rejected too.
    if (m < 2 || !(t >= 0.0f && t <= 1.0f)) {
        return Vector3();
    }
    // With five points, t = 0.625 gives s = 2.5, so i = 2 and the result lies halfway between
    // points 2 and 3.
    const float s = t * static_cast<float>(m - 1);
    const int i = static_cast<int>(std::floor(s));
    // At t = 1 the index is m - 1, and points_[i + 1] would lie past the end.
    if (i >= m - 1) {
        return points_[m - 1];
    }
    return points_[i].lerp(points_[i + 1], s - static_cast<float>(i));
}

Vector3 LinearCurve::getTangent(float) const
{
    return Vector3();
}

} // namespace demomath
