// The shared random generator and the free math functions.
#include "core/math/MathUtils.h"

#include "core/math/Range.h"

#include <cmath>
#include <cstdint>

namespace demomath {

namespace {
// The one process-wide generator state; seeded scenes depend on its exact sequence.
std::uint32_t randomState = 1u;
// Below this radius cartesianToSpherical treats the point as the origin.
constexpr float sphericalEpsilon = 0.00001f;
} // namespace

void srand(unsigned int seed)
{
    randomState = static_cast<std::uint32_t>(seed);
}

int rand()
{
    // Unsigned arithmetic wraps, which supplies the mod 2^32. From state 1 the new state is
    // 2745024, and its upper bits give 41 as the first draw.
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 32767u);
}

float randFloat(float scale)
{
    return (static_cast<float>(demomath::rand() % 32767) / 32767.0f) * scale;
}

float randRange(float lo, float hi)
{
    // Bounds in reverse order work as well: the result then runs down from lo towards hi.
    return lo + randFloat(1.0f) * (hi - lo);
}

float randRange(const Range& range)
{
    return randRange(range.minimum, range.maximum);
}

int randInt(int a, int b)
{
    if (a == b) {
        return a;
    }
    if (a < b) {
        // The mask yields only values whose bits lie within b - a: for a = 0, b = 5 these are 0,
        // 1, 4 and 5. A difference of the form 2^k - 1, such as 7, reaches every integer in
        // between.
        return a + (demomath::rand() & (b - a));
    }
    return b + (demomath::rand() & (a - b));
}

Vector3 randVector(float ex, float ey, float ez)
{
    // Separate statements fix the order of the three draws; inside the constructor call the
    // compiler could choose the order, and seeded results would change.
    const float z = (2.0f * randFloat(1.0f) - 1.0f) * ez;
    const float y = (2.0f * randFloat(1.0f) - 1.0f) * ey;
    const float x = (2.0f * randFloat(1.0f) - 1.0f) * ex;
    return Vector3(x, y, z);
}

Vector3 randOnSphere(float radius)
{
    // u1 is drawn before u2, though it feeds the last argument. The polar angle makes a full turn
    // and the azimuth half a turn, which together cover the sphere.
    const float u1 = randFloat(1.0f);
    const float u2 = randFloat(1.0f);
    return sphericalToCartesian(radius, 2.0f * PI * u2, PI * u1);
}

Vector3 randOnCircle(float radius)
{
    const float theta = 2.0f * PI * randFloat(1.0f);
    return Vector3(radius * std::sin(theta), radius * std::cos(theta), 0.0f);
}

Vector3 sphericalToCartesian(float r, float theta, float phi)
{
    const float sinTheta = std::sin(theta);
    return Vector3(r * (sinTheta * std::cos(phi)), r * (sinTheta * std::sin(phi)), r * std::cos(theta));
}

Vector3 cartesianToSpherical(float x, float y, float z)
{
    const float r = std::sqrt(x * x + y * y + z * z);
    // Keeps z / r from dividing by zero.
    if (std::fabs(r) < sphericalEpsilon) {
        return Vector3();
    }
    return Vector3(r, std::acos(z / r), std::atan2(y, x));
}

float linearStep(float x, float lo, float hi)
{
    if (x <= lo) {
        return 0.0f;
    }
    // With lo == hi one of the two tests returns, so the division below never sees a zero span.
    if (x >= hi) {
        return 1.0f;
    }
    return (x - lo) / (hi - lo);
}

float smoothStep(float x, float lo, float hi)
{
    // Strict, unlike linearStep: with lo == hi, x == lo gives 1 here and 0 there.
    if (x < lo) {
        return 0.0f;
    }
    if (x >= hi) {
        return 1.0f;
    }
    const float t = clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
    // A quarter of the way in, t = 0.25 gives 0.0625 * 2.5 = 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

float clamp(float v, float lo, float hi)
{
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

float integrateSimpson(const std::function<float(float)>& f, float a, float b, int n)
{
    if (n < 1 || !f) {
        return 0.0f;
    }
    const float h = (b - a) / static_cast<float>(n);
    float sum = f(a) + f(b);
    for (int k = 1; k < n; ++k) {
        // For n = 4 the weights run 1, 4, 2, 4, 1, the two ends being already in sum.
        const float weight = (k % 2 == 1) ? 4.0f : 2.0f;
        sum += weight * f(a + static_cast<float>(k) * h);
    }
    return (h / 3.0f) * sum;
}

} // namespace demomath
