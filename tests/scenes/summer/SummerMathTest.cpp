// Summer without GL: the sun ring's geometry and draw order, a node's step, the camera move
// curve and the countdown numbers. The poem's place is the kit's layout, tested with it.
#include "scenes/Summer.h"
#include "scenes/summer/SunRing.h"

#include "core/math/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace democore;
using demomath::Color3;
using demomath::Range;
using demomath::Vector3;

namespace {

// Builds sun rings, steps a single node and evaluates the camera and countdown functions,
// comparing each with values worked out separately. The rings share one set of parameters and
// differ only in their node count. Node building draws from the global random generator, so the
// test that predicts its values seeds it twice, once for the prediction and once for the build.
SunRing ringOf(int count)
{
    SunRing ring;
    ring.count = count;
    ring.radius = 2.0f;
    ring.centre = Vector3(0.0f, 1.0f, 0.5f);
    ring.speed = Range(0.002f, 0.006f);
    ring.color1 = Color3(1.0f, 0.75f, 0.3f);
    ring.color2 = Color3(1.0f, 0.35f, 0.15f);
    ring.streamLength = Range(0.3f, 1.6f);
    return ring;
}

// The angle is i / (count - 1) of a full turn, so the last node closes the ring on the first; with
// two nodes these are 0 and 2π. The sine of a float 2π is not exactly zero, hence the tolerance on
// x.
TEST(SunRingTest, TwoNodesBothLieAtAngleZero)
{
    const std::vector<SunNode> nodes = ringOf(2).build();
    ASSERT_EQ(nodes.size(), 2u);
    for (const SunNode& node : nodes) {
        // Angle 0 is straight up from the centre: d = (sin 0, cos 0, 0).
        EXPECT_NEAR(node.start.x, 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(node.start.y, 3.0f);
        EXPECT_FLOAT_EQ(node.start.z, 0.5f);
        EXPECT_NEAR(node.end.x, 0.0f, 1e-5f);
        // A node ends at the radius plus a random stream length from the centre, here between 3.3
        // and 4.6 in y.
        EXPECT_GE(node.end.y, 1.0f + 2.0f + 0.3f);
        EXPECT_LT(node.end.y, 1.0f + 2.0f + 1.6f);
        EXPECT_EQ(node.position.y, node.start.y);
    }
}

TEST(SunRingTest, NodesGoRoundTheRingInOrderAndDrawInOrder)
{
    const SunRing ring = ringOf(5);
    demomath::srand(42);
    struct Draws {
        // The members stand in the order the ring draws them. Another order, or one more draw in
        // between, would shift every later value.
        float reach, time, speed, phase;
    };
    std::vector<Draws> expected;
    for (int i = 0; i < 5; ++i) {
        Draws d{};
        d.reach = ring.streamLength.random() + ring.radius;
        d.time = demomath::randFloat(1.0f);
        d.speed = ring.speed.random();
        d.phase = demomath::randFloat(1.0f) * 2.0f * demomath::PI;
        expected.push_back(d);
    }
    // The same seed again, so the build receives the very numbers predicted above.
    demomath::srand(42);
    const std::vector<SunNode> nodes = ring.build();
    ASSERT_EQ(nodes.size(), 5u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Five nodes make four steps, so each is a quarter turn and the fifth lies on the first.
        const float a = static_cast<float>(i) / 4.0f * 6.283184f;
        const Vector3 d(std::sin(a), std::cos(a), 0.0f);
        const SunNode& node = nodes[i];
        EXPECT_FLOAT_EQ(node.start.x, d.x * 2.0f);
        EXPECT_FLOAT_EQ(node.start.y, d.y * 2.0f + 1.0f);
        EXPECT_FLOAT_EQ(node.end.x, d.x * expected[i].reach);
        EXPECT_FLOAT_EQ(node.end.y, d.y * expected[i].reach + 1.0f);
        // Compared exactly, since these are the generator's values taken over without further
        // arithmetic.
        EXPECT_EQ(node.time, expected[i].time);
        EXPECT_EQ(node.speed, expected[i].speed);
        EXPECT_EQ(node.phase, expected[i].phase);
        EXPECT_EQ(node.color1.g, 0.75f);
        EXPECT_EQ(node.color2.g, 0.35f);
        EXPECT_EQ(node.baseColor.r, 0.0f); // zero until the first update
    }
    // Quarter turns: right of the centre, below it, left of it.
    EXPECT_NEAR(nodes[1].start.x, 2.0f, 1e-5f);
    EXPECT_NEAR(nodes[2].start.y, -1.0f, 1e-5f);
    EXPECT_NEAR(nodes[3].start.x, -2.0f, 1e-5f);
}

TEST(SunRingTest, CountsAreBounded)
{
    struct Case {
        int count;
        std::size_t nodes;
    };
    // A single node would make the divisor count - 1 zero, and the finite check below catches the
    // NaN that would give. Zero and negative counts build nothing, and large ones stop at
    // MaxNodes.
    for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 1}, Case{SunRing::MaxNodes + 500, SunRing::MaxNodes}}) {
        const std::vector<SunNode> nodes = ringOf(c.count).build();
        EXPECT_EQ(nodes.size(), c.nodes) << "count " << c.count;
        for (const SunNode& node : nodes)
            EXPECT_TRUE(std::isfinite(node.start.x) && std::isfinite(node.end.y)) << "count " << c.count;
    }
}

TEST(SunNodeTest, OneStepSwingsTheColourAndMovesTheTip)
{
    SunNode node;
    node.color1 = Color3(1.0f, 0.8f, 0.2f);
    node.color2 = Color3(0.0f, 0.4f, 1.0f);
    node.start = Vector3(0.0f, 2.0f, 0.0f);
    node.end = Vector3(0.0f, 4.0f, 0.0f);
    node.phase = 0.5f;
    node.speed = 0.25f;
    node.time = 0.1f;
    node.update();
    // Time advances first, and the colour and tip then use the new value, 0.1 + 0.25.
    EXPECT_FLOAT_EQ(node.time, 0.35f);
    // The sine is mapped to 0..1 as a blend from color1 to color2: sin(0.85) is about 0.751, so v
    // is about 0.876 and green about 0.45.
    const float v = std::sin(0.35f + 0.5f) * 0.5f + 0.5f;
    EXPECT_FLOAT_EQ(node.currentColor.g, 0.8f + (0.4f - 0.8f) * v);
    EXPECT_FLOAT_EQ(node.currentColor.b, 0.2f + 0.8f * v);
    EXPECT_EQ(node.baseColor.g, 0.8f);
    // The tip swings at four times the colour's rate between start and end: sin(3.4) gives w of
    // about 0.37 and y of about 2.74.
    const float w = std::sin((0.5f + 0.35f) * 4.0f) * 0.5f + 0.5f;
    EXPECT_FLOAT_EQ(node.position.y, 2.0f + 2.0f * w);
}

TEST(SummerCameraMove, FollowsTheFourthPowerOfASineQuarter)
{
    EXPECT_EQ(Summer::cameraMoveCurve(0.0f), 0.0f);
    EXPECT_NEAR(Summer::cameraMoveCurve(1.0f), 1.0f, 1e-6f); // the full move once the event ended
    EXPECT_NEAR(Summer::cameraMoveCurve(0.5f), 0.25f, 1e-6f); // sin(π/4)⁴
    // Flat at both ends, steepest at about two thirds.
    const float h = 0.001f;
    // A central difference, which needs x to stay at least h inside the range; the scan from 0.01
    // does.
    auto slope = [h](float x) { return (Summer::cameraMoveCurve(x + h) - Summer::cameraMoveCurve(x - h)) / (2 * h); };
    float steepest = 0.0f;
    float steepestAt = 0.0f;
    for (float x = 0.01f; x < 0.99f; x += 0.01f)
        if (slope(x) > steepest) {
            steepest = slope(x);
            steepestAt = x;
        }
    // The slope of sin⁴ peaks where the angle is 60 degrees, two thirds of the quarter turn; the
    // tolerance is just over one scan step.
    EXPECT_NEAR(steepestAt, 2.0f / 3.0f, 0.011f);
    EXPECT_LT(slope(0.01f), 0.05f * steepest);
    EXPECT_LT(slope(0.99f), 0.05f * steepest);
}

TEST(SummerCountdown, CountsWholeSecondsToTheCut)
{
    struct Case {
        int t;
        int n;
    };
    // The numbers fit the whole seconds left until 75000 ms plus one: 74000 leaves 1000 ms and
    // reads 2, 74001 leaves 999 ms and reads 1. So the count still reads 1 in the last
    // millisecond.
    for (const Case c : {Case{15000, 61}, Case{15001, 60}, Case{16000, 60}, Case{74000, 2}, Case{74001, 1},
                         Case{74999, 1}}) {
        EXPECT_EQ(Summer::countdownSeconds(c.t), c.n) << "t = " << c.t;
        EXPECT_EQ(Summer::countdownLine(c.t), "content will start in " + std::to_string(c.n) + " seconds, sorry");
    }
}

} // namespace
