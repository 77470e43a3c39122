// Step, clamp, coordinate conversion and integration helpers.
#include "core/math/MathUtils.h"

#include "VectorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dm = demomath;

TEST(MathUtilsTest, PiIsTheSinglePrecisionLiteral)
{
    // Compared exactly: the constant is the six-decimal literal, not the float nearest to pi,
    // which is about 3.1415927.
    EXPECT_EQ(dm::PI, 3.141592f);
}

TEST(MathUtilsTest, LinearStepFloatAndIntegerAgree)
{
    struct Case {
        int x, lo, hi;
        float expected;
    };
    // Results are clamped to 0..1, and inside the bounds 7 in 5..10 gives 2/5 = 0.4.
    const Case cases[] = {
        {5, 5, 10, 0.0f}, {10, 5, 10, 1.0f}, {7, 5, 10, 0.4f}, {-3, 5, 10, 0.0f}, {11, 5, 10, 1.0f},
        // Equal bounds: no division.
        {5, 5, 5, 0.0f}, {6, 5, 5, 1.0f},
        {150000, 100000, 199000, 50000.0f / 99000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " in " << c.lo << ".." << c.hi);
        EXPECT_FLOAT_EQ(dm::linearStep(c.x, c.lo, c.hi), c.expected);
        EXPECT_FLOAT_EQ(
            dm::linearStep(static_cast<float>(c.x), static_cast<float>(c.lo), static_cast<float>(c.hi)),
            c.expected);
    }
}

TEST(MathUtilsTest, IntegerLinearStepDividesIntegerDifferences)
{
    // Converting the operands to float first would round them to 2^24, 2^24+2 and 2^24+4.
    const int base = 1 << 24;
    // The exact differences are 1 and 4, giving 0.25. The rounded operands would give 2/4 = 0.5.
    EXPECT_FLOAT_EQ(dm::linearStep(base + 2, base + 1, base + 5), 0.25f);
    // Bounds whose difference does not fit an int.
    EXPECT_FLOAT_EQ(dm::linearStep(0, -2000000000, 2000000000), 0.5f);
    // Mixed argument types take the float form.
    EXPECT_FLOAT_EQ(dm::linearStep(0.5f, 0, 2.0), 0.25f);
}

TEST(MathUtilsTest, SmoothStepTable)
{
    struct Case {
        float x, expected;
    };
    // The linear position s is shaped as 3s² − 2s³: 2.5 in 2..4 gives s = 0.25, so 0.1875 −
    // 0.03125 = 0.15625.
    const Case cases[] = {{1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.5f}, {2.5f, 0.15625f}, {4.0f, 1.0f}, {9.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(dm::smoothStep(c.x, 2.0f, 4.0f), c.expected) << c.x;
    }
    // With equal bounds, a value on the bound gives 1 here, while linearStep gives 0.
    EXPECT_FLOAT_EQ(dm::smoothStep(3.0f, 3.0f, 3.0f), 1.0f);
}

TEST(MathUtilsTest, ClampTable)
{
    EXPECT_FLOAT_EQ(dm::clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(dm::clamp(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(dm::clamp(0.25f, 0.0f, 1.0f), 0.25f);
}

TEST(MathUtilsTest, SphericalRoundTrip)
{
    EXPECT_VEC_ZERO(dm::cartesianToSpherical(0, 0, 0));
    // A radius of about 1.4e-6 already counts as the origin, so its angles are zero too.
    EXPECT_VEC_ZERO(dm::cartesianToSpherical(0.000001f, 0, 0.000001f));
    // The arguments are radius, angle from +z, and angle about z starting at +x. On the z axis the
    // third has no effect.
    EXPECT_VEC_NEAR(dm::sphericalToCartesian(2, 0, 1.0f), dm::Vector3(0, 0, 2), 1e-6f);
    EXPECT_VEC_NEAR(dm::sphericalToCartesian(1, dm::PI / 2, 0), dm::Vector3(1, 0, 0), 1e-6f);

    // The second value stays between 0 and pi and the third between −pi and pi, where a point has
    // only one set of angles and the round trip can return the same numbers.
    const dm::Vector3 samples[] = {{2.0f, 0.3f, 1.2f}, {0.5f, 2.9f, -2.0f}, {10.0f, 1.5f, 3.0f}};
    for (const dm::Vector3& s : samples) {
        const dm::Vector3 p = dm::sphericalToCartesian(s.x, s.y, s.z);
        EXPECT_VEC_NEAR(dm::cartesianToSpherical(p.x, p.y, p.z), s, 2e-5f * s.x);
    }
}

TEST(MathUtilsTest, SimpsonIsExactForCubics)
{
    // Two intervals are enough: (0 + 4·1 + 8)/3 = 4.
    EXPECT_FLOAT_EQ(dm::integrateSimpson([](float x) { return x * x * x; }, 0.0f, 2.0f, 2), 4.0f);
    EXPECT_FLOAT_EQ(dm::integrateSimpson([](float x) { return 3 * x * x - x + 1; }, -1.0f, 3.0f, 4), 28.0f);
    EXPECT_NEAR(dm::integrateSimpson([](float x) { return std::sin(x); }, 0.0f, dm::PI, 100), 2.0f, 1e-5f);
    // Zero intervals give 0 instead of a division by zero.
    EXPECT_EQ(dm::integrateSimpson([](float x) { return x; }, 0.0f, 1.0f, 0), 0.0f);
}
