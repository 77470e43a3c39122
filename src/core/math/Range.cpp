// Range interpolation and random draws.
#include "core/math/Range.h"

#include "core/math/MathUtils.h"

namespace demomath {

float Range::lerpClamped(float t) const
{
    if (t < 0.0f) {
        return minimum;
    }
    if (t > 1.0f) {
        return maximum;
    }
    return lerp(t);
}

float Range::inverseLerp(float x) const
{
    if (x < minimum) {
        return 0.0f;
    }
    if (x > maximum) {
        return 1.0f;
    }
    // Only reached with x == minimum == maximum: answer 0 rather than 0/0.
    if (maximum == minimum) {
        return 0.0f;
    }
    return (x - minimum) / (maximum - minimum);
}

float Range::random() const
{
    return minimum + randFloat(1.0f) * (maximum - minimum);
}

Range Range::lerp(const Range& other, float t) const
{
    return Range(minimum + t * (other.minimum - minimum), maximum + t * (other.maximum - maximum));
}

} // namespace demomath
