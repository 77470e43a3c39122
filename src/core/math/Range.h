// Range: a pair of float bounds that a tuning value is drawn from or interpolated across.
// Nothing orders the bounds; minimum may exceed maximum.
#pragma once

namespace demomath {

class Range {
public:
    float minimum = 0.0f;
    float maximum = 0.0f;

    Range() = default;
    Range(float lo, float hi) : minimum(lo), maximum(hi) {}

    void set(float lo, float hi)
    {
        minimum = lo;
        maximum = hi;
    }

    // minimum + (maximum - minimum)·t, t unclamped.
    float lerp(float t) const { return minimum + (maximum - minimum) * t; }
    float lerpClamped(float t) const;
    // Where x lies between the bounds, 0 below minimum and 1 above maximum.
    float inverseLerp(float x) const;
    // One draw from the shared generator.
    float random() const;
    // Both bounds interpolated towards other's.
    Range lerp(const Range& other, float t) const;
};

} // namespace demomath
