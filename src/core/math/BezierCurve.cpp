// BezierCurve evaluation: segment i runs Pi, Ci, C(i+1), P(i+1).
#include "core/math/BezierCurve.h"

#include <cmath>

namespace demomath {

void BezierCurve::addPoint(const Vector3& point, const Vector3& control)
{
    pendingPoints_.push_back(point);
    pendingControls_.push_back(control);
}

void BezierCurve::compile()
{
    points_ = std::move(pendingPoints_);
    controls_ = std::move(pendingControls_);
    pendingPoints_.clear();
    pendingControls_.clear();
    count_ = static_cast<int>(points_.size());
}

void BezierCurve::clear()
{
    points_ = {};
    controls_ = {};
}

Vector3 BezierCurve::getValue(float t) const
{
    // The arrays, not count_, bound the evaluation: clear() leaves count_ as it was.
    const int n = static_cast<int>(points_.size());
    if (n < 2 || !(t >= 0.0f && t <= 1.0f)) {
        return Vector3();
    }
    const float s = t * static_cast<float>(n - 1);
    const int i = static_cast<int>(std::floor(s));
    if (i >= n - 1) {
        return points_[n - 1];
    }
    const float u = s - static_cast<float>(i);
    const float v = 1.0f - u;
    return points_[i] * (v * v * v) + controls_[i] * (3.0f * u * v * v) + controls_[i + 1] * (3.0f * u * u * v) +
           points_[i + 1] * (u * u * u);
}

Vector3 BezierCurve::getTangent(float) const
{
    return Vector3();
}

} // namespace demomath
