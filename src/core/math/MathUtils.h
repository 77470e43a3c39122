// Free math functions: the shared random generator and the draws built on it, step and
// interpolation helpers, coordinate conversions and Simpson integration.
#pragma once

#include "core/math/Vector3.h"

#include <concepts>
#include <functional>

namespace demomath {

class Range;

// Single-precision pi used everywhere in the demo (not the full-precision constant).
constexpr float PI = 3.141592f;
// Two of it, 6.283184 exactly as the scenes' formulas write it.
constexpr float TWO_PI = 2.0f * PI;

// The random source: the MSVC C-runtime linear congruence, state·214013 + 2531011 (mod 2^32),
// yielding (state >> 16) & 32767. The state is 1 until srand() is called. Seeded scenes repeat
// only with this exact sequence, so never use the platform rand() instead. Call these
// qualified (demomath::rand()) to keep clear of ::rand.
void srand(unsigned int seed);
int rand();

// ((rand() mod 32767) / 32767)·scale; a draw of 32767 counts as 0, so 1·scale is never reached.
float randFloat(float scale);
// lo + randFloat(1)·(hi − lo); one draw.
float randRange(float lo, float hi);
float randRange(const Range& range);
// a + (rand() AND (b − a)) for a < b (a mask, not a modulus); the bounds swap for a > b; no
// draw when a == b.
int randInt(int a, int b);
// Each component in [−e, e); drawn z first, then y, then x.
Vector3 randVector(float ex, float ey, float ez);
Vector3 randOnSphere(float radius);
// (r·sin θ, r·cos θ, 0) with θ = 2π·u.
Vector3 randOnCircle(float radius);

// r·(sin θ·cos φ, sin θ·sin φ, cos θ).
Vector3 sphericalToCartesian(float r, float theta, float phi);
// (r, acos(z/r), atan2(y, x)); the zero vector at the origin.
Vector3 cartesianToSpherical(float x, float y, float z);

// 0 at or below lo, 1 at or above hi, linear in between.
float linearStep(float x, float lo, float hi);
// The same on integers (milliseconds of the demo clock); the quotient of the integer
// differences is taken in float. A template so that only all-int calls pick it and mixed calls
// such as linearStep(p, 0, 0.65) go to the float form instead of being ambiguous.
template <std::same_as<int> Int>
float linearStep(Int x, Int lo, Int hi)
{
    if (x <= lo) {
        return 0.0f;
    }
    if (x >= hi) {
        return 1.0f;
    }
    // Differences in 64 bits: far-apart bounds must not overflow int.
    const long long offset = static_cast<long long>(x) - lo;
    const long long span = static_cast<long long>(hi) - lo;
    return static_cast<float>(offset) / static_cast<float>(span);
}
// 0 below lo, 1 at or above hi, t·t·(3 − 2t) in between.
float smoothStep(float x, float lo, float hi);
float clamp(float v, float lo, float hi);

// Composite Simpson rule over n (even) intervals; 0 when n < 1.
float integrateSimpson(const std::function<float(float)>& f, float a, float b, int n);

} // namespace demomath
