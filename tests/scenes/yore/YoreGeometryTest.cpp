// The Yore scene's vertex arrays, built without GL: the moon's two arcs, the shore strip of a
// curve that cannot be evaluated, and the camera-facing puff quads.
#include "core/math/CatmullRomCurve.h"
#include "scenes/yore/MoonParticle.h"
#include "scenes/yore/Star.h"
#include "scenes/yore/YoreGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace democore;
using demomath::Vector3;

namespace {

// The coordinates compared with it stay below 4 in size, so an absolute tolerance is enough to
// absorb the rounding of float sines and cosines.
constexpr float Near = 1e-4f;

// Compares by component with EXPECT, so a mismatch names the axis and the remaining checks still
// run.
void expectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, Near);
    EXPECT_NEAR(actual.y, expected.y, Near);
    EXPECT_NEAR(actual.z, expected.z, Near);
}

// Arc ends are given in turns, clockwise from straight up: 0 is the top, 0.25 is +x and 0.5 is the
// bottom. The half turn gives 51 vertices, which is 50 steps of 0.01 turn, so index 25 lands
// exactly on +x.
TEST(YoreMoonArcs, HalfTurnFromTheTopIsTheRightHalfCircleTwice)
{
    const float size = 2.0f;
    std::vector<Vector3> outer, inner;
    YoreGeometry::outerArc(0.0f, 0.5f, size, outer);
    YoreGeometry::innerArc(0.0f, 0.5f, size, inner);

    // Asserted rather than expected, because the loop below reads index 25, front and back.
    ASSERT_EQ(outer.size(), 51u);
    ASSERT_EQ(inner.size(), 51u);
    // Straight up, through +x, down to the bottom: the inner arc (radius −size about the
    // centre) runs along the very same half circle.
    for (const auto* arc : {&outer, &inner}) {
        expectNear(arc->front(), Vector3(0.0f, size, 0.0f));
        expectNear((*arc)[25], Vector3(size, 0.0f, 0.0f));
        expectNear(arc->back(), Vector3(0.0f, -size, 0.0f));
        for (const Vector3& v : *arc) {
            EXPECT_NEAR(v.length(), size, Near);
            EXPECT_GE(v.x, -Near);
        }
    }
}

struct Crescent {
    const char* name;
    float start;
    float end;
    float side; // +1: bulging towards +x, −1: towards −x
};

class YoreMoonCrescent : public testing::TestWithParam<Crescent> {};

TEST_P(YoreMoonCrescent, EndsOfEqualXCloseACrescent)
{
    // Both arcs meet at their ends, the inner one bulging further out on the same side.
    const Crescent& c = GetParam();
    std::vector<Vector3> outer, inner;
    YoreGeometry::outerArc(c.start, c.end, 1.0f, outer);
    YoreGeometry::innerArc(c.start, c.end, 1.0f, inner);
    ASSERT_FALSE(outer.empty());
    // The inner arc has 51 vertices for this 0.38 turn as well as for the half turn above, so its
    // middle is index 25. The outer arc's count depends on the span, which is why it is only
    // checked for being non-empty.
    ASSERT_EQ(inner.size(), 51u);
    expectNear(inner.front(), outer.front());
    expectNear(inner.back(), outer.back());
    // At 0.01 turn a step, 0.06 to 0.44 takes 38 steps, and the middle vertex is number 19: 0.06 +
    // 0.19 = 0.25, the point furthest out at x = 1.
    EXPECT_NEAR(outer[outer.size() / 2].x, c.side, 1e-3f);
    // Multiplying by side folds both cases into one check: the inner arc has to pass the outer
    // one's reach of 1 by a clear margin, on whichever side is lit.
    EXPECT_GT(inner[25].x * c.side, 1.2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, YoreMoonCrescent,
                         testing::Values(Crescent{"LitTowardsPlusX", 0.06f, 0.44f, 1.0f},
                                         Crescent{"LitTowardsMinusX", 0.56f, 0.94f, -1.0f}),
                         [](const testing::TestParamInfo<Crescent>& c) { return std::string(c.param.name); });

struct ArcBounds {
    const char* name;
    float start;
    float end;
    std::size_t expected;
};

class YoreMoonArcBounds : public testing::TestWithParam<ArcBounds> {};

// The angles come from the script, so the vertex count needs a bound of its own. A million turns
// at 0.01 each would ask for a hundred million vertices, and near 1e8 neighbouring floats are 8
// apart, so adding 0.01 changes nothing.
TEST_P(YoreMoonArcBounds, ScriptAnglesNeverRunAway)
{
    std::vector<Vector3> outer;
    YoreGeometry::outerArc(GetParam().start, GetParam().end, 1.0f, outer);
    EXPECT_EQ(outer.size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YoreMoonArcBounds,
    testing::Values(ArcBounds{"ReversedIsEmpty", 0.5f, 0.1f, 0u},
                    ArcBounds{"ManyTurnsAreCut", 0.0f, 1.0e6f, YoreGeometry::MaxArcVertices},
                    // The step no longer moves u at this size: without the bound it never ends.
                    ArcBounds{"StuckStepIsCut", 1.0e8f, 2.0e8f, YoreGeometry::MaxArcVertices},
                    ArcBounds{"NotANumberIsEmpty", std::numeric_limits<float>::quiet_NaN(), 1.0f, 0u}),
    [](const testing::TestParamInfo<ArcBounds>& c) { return std::string(c.param.name); });

class YoreShoreStrip : public testing::TestWithParam<int> {};

TEST_P(YoreShoreStrip, FewerThanFourPointsDrawNothing)
{
    demomath::CatmullRomCurve shore;
    for (int i = 0; i < GetParam(); ++i)
        shore.addPoint(Vector3(static_cast<float>(i), 0.0f, 1.0f));
    shore.compile();
    // Starts with a stale point, so the test also shows that the output is emptied when the curve
    // cannot be evaluated, and not just left as it was.
    std::vector<Vector3> strip{Vector3(9.0f, 9.0f, 9.0f)};
    YoreGeometry::shoreStrip(shore, strip);
    EXPECT_TRUE(strip.empty());
}

// Three is the largest count that still draws nothing; the next test covers four.
INSTANTIATE_TEST_SUITE_P(Counts, YoreShoreStrip, testing::Values(0, 1, 3));

// A Catmull-Rom segment needs a neighbour on each side, so four points give one drawable segment,
// from (1, 0, 1) to (2, 0, 1). The 201 vertices are 200 steps plus the closing end.
TEST(YoreShoreStrip, FourPointsRunFromTheSecondToTheThird)
{
    demomath::CatmullRomCurve shore;
    for (int i = 0; i < 4; ++i)
        shore.addPoint(Vector3(static_cast<float>(i), 0.0f, 1.0f));
    shore.compile();
    std::vector<Vector3> strip;
    YoreGeometry::shoreStrip(shore, strip);
    ASSERT_EQ(strip.size(), 201u);
    expectNear(strip.front(), Vector3(1.0f, 0.0f, 1.0f));
    expectNear(strip.back(), Vector3(2.0f, 0.0f, 1.0f));
}

TEST(YorePuffQuads, MidLifePuffFacesTheCameraAtFullSize)
{
    MoonParticle puff;
    puff.position = Vector3(1.0f, 2.0f, 3.0f);
    puff.size = 0.5f;
    puff.alpha = 0.2f;
    puff.life = 0.5f; // sin(π/2) = 1
    MoonParticle newborn = puff;
    newborn.life = 0.0f;

    std::vector<YoreGeometry::Vertex> quads;
    // The two vectors are the camera's right (+x) and up (+z). The newborn puff still takes its
    // four vertices, so the count stays four per puff whatever its life.
    YoreGeometry::puffQuads({puff, newborn}, Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), quads);
    ASSERT_EQ(quads.size(), 8u);
    // Size is the distance from the centre to each edge, not the full width: 1 ± 0.5 along x and 3
    // ± 0.5 along z, with y untouched. The texture coordinates run round the quad in the same
    // corner order.
    const Vector3 corners[] = {{0.5f, 2.0f, 2.5f}, {1.5f, 2.0f, 2.5f}, {1.5f, 2.0f, 3.5f}, {0.5f, 2.0f, 3.5f}};
    const float uv[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        expectNear(quads[i].position, corners[i]);
        EXPECT_EQ(quads[i].u, uv[i][0]);
        EXPECT_EQ(quads[i].v, uv[i][1]);
        EXPECT_NEAR(quads[i].a, 0.2f, Near);
    }
    // Just born: no size and no alpha yet.
    for (int i = 4; i < 8; ++i) {
        expectNear(quads[i].position, puff.position);
        EXPECT_EQ(quads[i].a, 0.0f);
    }
}

// The dark star has an alpha but keeps its default fade, which has to count as not showing. It
// stands on both sides of the lit one, so leaving it out must neither end the list nor shift the
// wrong star in. The alpha sent is alpha times fade: 0.8 · 0.5 = 0.4.
TEST(YoreStarPoints, OnlyStarsThatShowAreSent)
{
    Star lit, dark;
    lit.alpha = 0.8f;
    lit.fade = 0.5f;
    lit.color = demomath::Color3(0.1f, 0.2f, 0.3f);
    dark.alpha = 0.8f;
    std::vector<YoreGeometry::Vertex> points;
    YoreGeometry::starPoints({dark, lit, dark}, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_FLOAT_EQ(points[0].a, 0.4f);
    EXPECT_FLOAT_EQ(points[0].b, 0.3f);
}

} // namespace
