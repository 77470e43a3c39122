// CatmullRomCurve evaluation, copying, reversal and arc-length resampling.
#include "core/math/CatmullRomCurve.h"

#include <algorithm>
#include <cmath>

namespace demomath {

void CatmullRomCurve::addPoint(const Vector3& point)
{
    pendingPoints_.push_back(point);
}

void CatmullRomCurve::compile()
{
    points_ = std::move(pendingPoints_);
    pendingPoints_.clear();
    count_ = static_cast<int>(points_.size());
}

void CatmullRomCurve::clear()
{
    count_ = 0;
    points_ = {};
}

void CatmullRomCurve::copyFrom(const CatmullRomCurve& other)
{
    if (&other == this) {
        return;
    }
    clear();
    count_ = other.count_;
    points_ = other.points_;
}

std::unique_ptr<CatmullRomCurve> CatmullRomCurve::clone() const
{
    auto copy = std::make_unique<CatmullRomCurve>();
    copy->copyFrom(*this);
    return copy;
}

void CatmullRomCurve::reverse()
{
    if (count_ > 0 && !points_.empty()) {
        std::reverse(points_.begin(), points_.end());
    }
}

void CatmullRomCurve::resampleByLength(int pointCount, int steps)
{
    if (count_ < 4 || pointCount < 0 || steps < 1) {
        return;
    }
    const float step = 1.0f / static_cast<float>(steps);
    // Next sample position; a float sum that stops growing jumps to the end so loops finish.
    const auto advance = [step](float t) {
        const float next = t + step;
        return next > t ? next : 1.0f;
    };

    // Length over the samples before t = 1; the piece from the last sample to 1 is left out.
    float length = 0.0f;
    Vector3 prev = getValue(0.0f);
    for (float t = step; t < 1.0f; t = advance(t)) {
        const Vector3 p = getValue(t);
        length += (p - prev).length();
        prev = p;
    }

    if (pointCount == 0) {
        pointCount = count_;
    }
    const float spacing = length / static_cast<float>(pointCount);

    std::vector<Vector3> resampled;
    resampled.reserve(static_cast<std::size_t>(pointCount));
    prev = getValue(0.0f);
    float t = 0.0f;
    float acc = 0.0f;
    for (int k = 0; k < pointCount; ++k) {
        // Stopping at t = 1 keeps rounding in the length sums from walking off the curve
        // (which would evaluate to the origin) or looping forever on a zero-length tail.
        while (acc < spacing && t < 1.0f) {
            const Vector3 p = getValue(t);
            acc += (p - prev).length();
            prev = p;
            t = advance(t);
        }
        resampled.push_back(getValue(std::min(t, 1.0f)));
        acc -= spacing;
    }

    points_ = std::move(resampled);
    count_ = static_cast<int>(points_.size());
}

Vector3 CatmullRomCurve::getValue(float t) const
{
    const int n = count_;
    if (points_.empty() || n < 4 || !(t >= 0.0f && t <= 1.0f)) {
        return Vector3();
    }
    const float s = t * static_cast<float>(n - 3);
    const int k = static_cast<int>(std::floor(s)) + 1;
    if (k >= n - 2) {
        return points_[n - 2];
    }
    const float u = (s + 1.0f) - static_cast<float>(k);
    const Vector3& a = points_[k - 1];
    const Vector3& b = points_[k];
    const Vector3& c = points_[k + 1];
    const Vector3& d = points_[k + 2];
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (b * 2.0f + (c - a) * u + (a * 2.0f - b * 5.0f + c * 4.0f - d) * u2 +
            (b * 3.0f - a - c * 3.0f + d) * u3) *
           0.5f;
}

Vector3 CatmullRomCurve::getTangent(float) const
{
    return Vector3();
}

} // namespace demomath
