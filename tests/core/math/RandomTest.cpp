// The shared generator: its exact sequence and the draw order of every function built on it.
#include "core/math/MathUtils.h"
#include "core/math/Range.h"

#include "VectorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace dm = demomath;

namespace {
// Seeds whose first draw is 32767 and 0.
constexpr unsigned seedForMaxDraw = 30091;
constexpr unsigned seedForZeroDraw = 20057;

// Mirrors the scaling of randFloat: the modulo turns a draw of 32767 into 0, so the result stays
// below 1, and 41 gives 41 / 32767.
float unit(int draw)
{
    return static_cast<float>(draw % 32767) / 32767.0f;
}
} // namespace

TEST(RandomTest, MatchesTheMsvcSequence)
{
    // The generator state is shared by every dm:: draw, so tests that expect exact values seed it
    // first.
    dm::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) {
        EXPECT_EQ(dm::rand(), value);
    }
}

TEST(RandomTest, ReseedingRepeatsTheSequence)
{
    dm::srand(0xDEADBEEFu);
    int first[50];
    for (int& v : first) {
        v = dm::rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    dm::srand(0xDEADBEEFu);
    for (int v : first) {
        EXPECT_EQ(dm::rand(), v);
    }
}

TEST(RandomTest, RandFloatFoldsTheTopDrawToZero)
{
    dm::srand(seedForMaxDraw);
    EXPECT_EQ(dm::rand(), 32767);
    // Checking the raw draw used it up, so the seed is set again to let randFloat see the same
    // 32767.
    dm::srand(seedForMaxDraw);
    EXPECT_EQ(dm::randFloat(1.0f), 0.0f);

    dm::srand(1);
    EXPECT_FLOAT_EQ(dm::randFloat(1.0f), 41.0f / 32767.0f);
    EXPECT_FLOAT_EQ(dm::randFloat(10.0f), 18467.0f / 32767.0f * 10.0f);

    dm::srand(12345);
    for (int i = 0; i < 100000; ++i) {
        const float u = dm::randFloat(1.0f);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

TEST(RandomTest, RangeDrawsUseOneValueEach)
{
    dm::srand(1);
    EXPECT_FLOAT_EQ(dm::randRange(-2.0f, 6.0f), -2.0f + unit(41) * 8.0f);
    // Reversed bounds are not swapped: 1 + u * (0 - 1) is 1 - u.
    EXPECT_FLOAT_EQ(dm::randRange(dm::Range(1, 0)), 1.0f - unit(18467));
    EXPECT_FLOAT_EQ(dm::Range(10, 20).random(), 10.0f + unit(6334) * 10.0f);
    // 26500 is the fourth value for seed 1, which shows that the three calls above took one draw
    // each.
    EXPECT_EQ(dm::rand(), 26500);
}

// The draw is ANDed with the distance between the bounds and added to the lower one. For 0..5 the
// mask is binary 101, so 2 and 3 never come up; for 10..13 it is 11 and all four values do; for
// -3..-1 it is 10, which skips -2.
TEST(RandomTest, RandIntMasksTheDraw)
{
    struct Case {
        int a, b;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {0, 5, {0, 1, 4, 5}},
        {5, 0, {0, 1, 4, 5}},
        {10, 13, {10, 11, 12, 13}},
        {-3, -1, {-3, -1}},
    };
    dm::srand(7);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            seen.insert(dm::randInt(c.a, c.b));
        }
        EXPECT_EQ(seen, c.allowed) << c.a << ".." << c.b;
    }
}

TEST(RandomTest, RandIntWithEqualBoundsDrawsNothing)
{
    dm::srand(1);
    EXPECT_EQ(dm::randInt(3, 3), 3);
    // Still the first value for seed 1, so equal bounds left the sequence untouched.
    EXPECT_EQ(dm::rand(), 41);
    dm::srand(1);
    // 41 & 7 is 1 and 18467 & 7 is 3, giving 101 and 103; the base is the smaller bound in either
    // argument order.
    EXPECT_EQ(dm::randInt(100, 107), 100 + (41 & 7));
    EXPECT_EQ(dm::randInt(107, 100), 100 + (18467 & 7));
}

TEST(RandomTest, RandVectorDrawsZThenYThenX)
{
    dm::srand(1);
    const dm::Vector3 v = dm::randVector(1.0f, 10.0f, 100.0f);
    // Each component maps u to 2u - 1, from -1 up to but not including 1, then scales it. The
    // first draw, 41, puts z near -99.75.
    EXPECT_FLOAT_EQ(v.z, (2.0f * unit(41) - 1.0f) * 100.0f);
    EXPECT_FLOAT_EQ(v.y, (2.0f * unit(18467) - 1.0f) * 10.0f);
    EXPECT_FLOAT_EQ(v.x, (2.0f * unit(6334) - 1.0f) * 1.0f);
}

TEST(RandomTest, RandOnSphereUsesFirstDrawForPhi)
{
    dm::srand(1);
    const dm::Vector3 v = dm::randOnSphere(2.0f);
    const float phi = dm::PI * unit(41);
    const float theta = 2.0f * dm::PI * unit(18467);
    EXPECT_VEC_NEAR(v, dm::sphericalToCartesian(2.0f, theta, phi), 1e-6f);
    EXPECT_NEAR(v.length(), 2.0f, 1e-5f);
    // The third value of the sequence comes next, so a sphere point costs two draws.
    EXPECT_EQ(dm::rand(), 6334);
}

TEST(RandomTest, RandOnCircleLiesInXYPlane)
{
    dm::srand(seedForZeroDraw);
    // A zero draw makes theta 0, and the sine goes to x and the cosine to y, so the point lies on
    // the y axis.
    EXPECT_VEC_NEAR(dm::randOnCircle(3.0f), dm::Vector3(0, 3, 0), 1e-6f);
    dm::srand(1);
    const float theta = 2.0f * dm::PI * unit(41);
    EXPECT_VEC_NEAR(dm::randOnCircle(3.0f), dm::Vector3(3 * std::sin(theta), 3 * std::cos(theta), 0), 1e-6f);
    EXPECT_EQ(dm::rand(), 18467);
}
