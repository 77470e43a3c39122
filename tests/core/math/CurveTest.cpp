// Bezier, Catmull-Rom and polyline curves: evaluation, unevaluable states, copying, reversal
// and arc-length resampling (including curves with no length at all).
#include "core/math/BezierCurve.h"
#include "core/math/CatmullRomCurve.h"
#include "core/math/LinearCurve.h"

#include "VectorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using demomath::BezierCurve;
using demomath::CatmullRomCurve;
using demomath::LinearCurve;
using demomath::Vector3;

namespace {

// Parameters outside 0..1, for which the curves return zero. -1e-7 lies just below the range and
// would pass for 0 if it were truncated to a segment index first. NaN compares false with both
// bounds, so a check written as "t < 0 or t > 1" would let it through.
const float outsideParameters[] = {-0.1f, -1e-7f, 1.01f, 2.0f, std::numeric_limits<float>::quiet_NaN()};

// Builds a curve ready for evaluation. Added points count only after compile(), so a test that
// wants pending points must call addPoint() itself.
CatmullRomCurve compiledCatmullRom(const std::vector<Vector3>& points)
{
    CatmullRomCurve curve;
    for (const Vector3& p : points) {
        curve.addPoint(p);
    }
    curve.compile();
    return curve;
}

// Points at x = 0, 1, … count − 1. The spline runs only between the second and the second last
// point, so its x goes from 1 to count − 2.
std::vector<Vector3> linePoints(int count)
{
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    return points;
}

// Six unevenly placed points: the spline passes through indices 1 to 4 in three segments.
const std::vector<Vector3> wiggly = {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 4, -2}, {6, 0, 0}, {7, 1, 3}};

// Takes 21 samples, with index i at t = i/20, so that whole curves can be compared value by value.
std::vector<Vector3> sampled(const CatmullRomCurve& curve)
{
    std::vector<Vector3> values;
    for (int i = 0; i <= 20; ++i) {
        values.push_back(curve.getValue(static_cast<float>(i) / 20.0f));
    }
    return values;
}

} // namespace

TEST(BezierCurveTest, TwoPointSegment)
{
    BezierCurve curve;
    curve.addPoint(Vector3(0, 0, 0), Vector3(0, 1, 0));
    curve.addPoint(Vector3(1, 0, 0), Vector3(1, 1, 0));
    curve.compile();
    EXPECT_EQ(curve.getCount(), 2);
    EXPECT_VEC_NEAR(curve.getValue(0.0f), Vector3(0, 0, 0), 0.0f);
    // The second argument of addPoint() is the control point. At the middle of a cubic the weights
    // are 1/8, 3/8, 3/8, 1/8, so y = 3/8 + 3/8 = 0.75 and x = 3/8 + 1/8 = 0.5.
    EXPECT_VEC_NEAR(curve.getValue(0.5f), Vector3(0.5f, 0.75f, 0), 1e-6f);
    EXPECT_VEC_NEAR(curve.getValue(1.0f), Vector3(1, 0, 0), 0.0f);
    for (float t : outsideParameters) {
        EXPECT_VEC_ZERO(curve.getValue(t)) << t;
    }
}

TEST(BezierCurveTest, ControlServesBothNeighbouringSegments)
{
    BezierCurve curve;
    curve.addPoint(Vector3(0, 0, 0), Vector3(0, 1, 0));
    curve.addPoint(Vector3(1, 0, 0), Vector3(1, 1, 0));
    curve.addPoint(Vector3(2, 0, 0), Vector3(2, 1, 0));
    curve.compile();
    // Two segments share the range equally, so t = 0.25 is the middle of the first and 0.75 the
    // middle of the second. Both results need the middle point's one control (1, 1, 0), on the way
    // in and on the way out.
    EXPECT_VEC_NEAR(curve.getValue(0.25f), Vector3(0.5f, 0.75f, 0), 1e-6f);
    EXPECT_VEC_NEAR(curve.getValue(0.5f), Vector3(1, 0, 0), 1e-6f);
    EXPECT_VEC_NEAR(curve.getValue(0.75f), Vector3(1.5f, 0.75f, 0), 1e-6f);
    EXPECT_VEC_NEAR(curve.getValue(1.0f), Vector3(2, 0, 0), 0.0f);
}

TEST(BezierCurveTest, UnevaluableStatesGiveZero)
{
    BezierCurve curve;
    curve.addPoint(Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_VEC_ZERO(curve.getValue(0.5f)) << "before compile";
    curve.compile();
    EXPECT_VEC_ZERO(curve.getValue(0.5f)) << "one point";
    EXPECT_VEC_ZERO(curve.getValue(1.0f)) << "one point at the end";

    curve.addPoint(Vector3(1, 1, 1), Vector3(1, 1, 1));
    curve.addPoint(Vector3(3, 3, 3), Vector3(3, 3, 3));
    curve.compile();
    // compile() takes just the points added since the previous compile(). Had the first point
    // stayed, three points would put the middle one, (1, 1, 1), at t = 0.5. With 1 and 3 as the
    // only ends and the controls lying on them, the middle is 2.
    EXPECT_VEC_NEAR(curve.getValue(0.5f), Vector3(2, 2, 2), 1e-6f);

    // clear() keeps the count but must not let evaluation read the released arrays.
    curve.clear();
    EXPECT_EQ(curve.getCount(), 2);
    EXPECT_VEC_ZERO(curve.getValue(0.5f));
    EXPECT_VEC_ZERO(curve.getValue(1.0f));

    // A cleared curve can be filled and compiled again, and nothing of the earlier points shows in
    // the result.
    curve.addPoint(Vector3(0, 0, 0), Vector3(0, 0, 0));
    curve.addPoint(Vector3(4, 0, 0), Vector3(4, 0, 0));
    curve.compile();
    EXPECT_VEC_NEAR(curve.getValue(0.5f), Vector3(2, 0, 0), 1e-6f);
}

TEST(CatmullRomCurveTest, PassesThroughInnerPoints)
{
    const CatmullRomCurve line = compiledCatmullRom(linePoints(4));
    EXPECT_VEC_NEAR(line.getValue(0.0f), Vector3(1, 0, 0), 1e-6f);
    EXPECT_VEC_NEAR(line.getValue(0.5f), Vector3(1.5f, 0, 0), 1e-6f);
    // No tolerance is allowed at t = 1: the end point has to come back exactly.
    EXPECT_VEC_NEAR(line.getValue(1.0f), Vector3(2, 0, 0), 0.0f);

    const CatmullRomCurve curve = compiledCatmullRom(wiggly);
    const int n = static_cast<int>(wiggly.size());
    for (int k = 1; k <= n - 2; ++k) {
        // Six points give n − 3 = 3 segments, so inner point k is reached at t = (k − 1)/3: point
        // 1 at 0 and point 4 at 1.
        EXPECT_VEC_NEAR(curve.getValue(static_cast<float>(k - 1) / static_cast<float>(n - 3)), wiggly[k], 1e-5f)
            << "point " << k;
    }
}

TEST(CatmullRomCurveTest, SegmentShapeUsesTheOuterPoints)
{
    const CatmullRomCurve curve = compiledCatmullRom({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // At the middle of a segment the weights are −1/16, 9/16, 9/16, −1/16. That gives x = (9 +
    // 9)/16 = 1.125 and y = (9 − 1)/16 = 0.5, so the outer points bend the segment outwards.
    EXPECT_VEC_NEAR(curve.getValue(0.5f), Vector3(1.125f, 0.5f, 0), 1e-6f);
}

TEST(CatmullRomCurveTest, UnevaluableStatesGiveZero)
{
    CatmullRomCurve pending;
    for (const Vector3& p : linePoints(5)) {
        // The offset keeps these points away from the origin, so a value read from them too early
        // cannot pass for the expected zero.
        pending.addPoint(p + Vector3(1, 1, 1));
    }
    // A segment needs a neighbour on both sides, so four points are the fewest that can be
    // evaluated.
    const CatmullRomCurve three = compiledCatmullRom({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    const CatmullRomCurve four = compiledCatmullRom(linePoints(4));
    for (float t : {0.0f, 0.5f, 1.0f}) {
        EXPECT_VEC_ZERO(pending.getValue(t)) << "before compile, t " << t;
        EXPECT_VEC_ZERO(three.getValue(t)) << "three points, t " << t;
    }
    for (float t : outsideParameters) {
        EXPECT_VEC_ZERO(four.getValue(t)) << t;
    }
    CatmullRomCurve cleared = compiledCatmullRom(linePoints(6));
    cleared.clear();
    // Here clear() also resets the count, unlike BezierCurve, which keeps it.
    EXPECT_EQ(cleared.getCount(), 0);
    EXPECT_VEC_ZERO(cleared.getValue(0.5f));
}

TEST(CatmullRomCurveTest, ReverseMirrorsTheParameter)
{
    const CatmullRomCurve original = compiledCatmullRom(wiggly);
    CatmullRomCurve reversed = compiledCatmullRom(wiggly);
    // reverse() works on the compiled points, so no second compile() is needed before evaluating.
    reversed.reverse();
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        EXPECT_VEC_NEAR(reversed.getValue(t), original.getValue(1.0f - t), 2e-5f) << t;
    }
    // Reversing a curve without points must do nothing, and evaluation still gives zero.
    CatmullRomCurve empty;
    empty.reverse();
    EXPECT_VEC_ZERO(empty.getValue(0.5f));
}

TEST(CatmullRomCurveTest, CloneIsIndependent)
{
    CatmullRomCurve original = compiledCatmullRom(wiggly);
    const std::vector<Vector3> before = sampled(original);
    const auto copy = original.clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getCount(), original.getCount());

    // Changing the original and then releasing its points would show up in the copy if the two
    // shared an array. The samples are compared without tolerance.
    original.reverse();
    original.clear();
    const std::vector<Vector3> after = sampled(*copy);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_VEC_NEAR(after[i], before[i], 0.0f) << i;
    }
}

TEST(CatmullRomCurveTest, CopyFromTakesOnlyCompiledPoints)
{
    CatmullRomCurve source = compiledCatmullRom(linePoints(4));
    // This point is still pending when the copy is made, so the target ends up with four points,
    // not five, and with none of its own six.
    source.addPoint(Vector3(9, 9, 9));
    CatmullRomCurve target = compiledCatmullRom(wiggly);
    target.copyFrom(source);
    EXPECT_EQ(target.getCount(), 4);
    EXPECT_VEC_NEAR(target.getValue(0.5f), Vector3(1.5f, 0, 0), 1e-6f);

    // Copying a curve onto itself must not release the points before they are read.
    target.copyFrom(target);
    EXPECT_EQ(target.getCount(), 4);
    EXPECT_VEC_NEAR(target.getValue(0.5f), Vector3(1.5f, 0, 0), 1e-6f);
}

TEST(CatmullRomCurveTest, ResampleSpacesPointsEvenly)
{
    // Unevenly spaced control points make the parameter speed vary along the curve.
    CatmullRomCurve curve = compiledCatmullRom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}});
    curve.resampleByLength(12, 2000);
    ASSERT_EQ(curve.getCount(), 12);
    // Spacing (7 − 1)/12; the first new point lies one spacing in from the start.
    std::vector<float> xs;
    // The new spline runs through new points 1 … 10, reached at t = 0, 1/9, …, 1.
    for (int i = 0; i <= 9; ++i) {
        xs.push_back(curve.getValue(static_cast<float>(i) / 9.0f).x);
    }
    // The old curve runs from x = 1 to 7, so twelve points are 6/12 = 0.5 apart, at 1.5, 2.0, …
    // 7.0. The new spline starts at the second of them, 2.0, and ends at the second last, 6.5.
    EXPECT_NEAR(xs.front(), 2.0f, 0.02f);
    EXPECT_NEAR(xs.back(), 6.5f, 0.02f);
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
        EXPECT_NEAR(xs[i] - xs[i - 1], 0.5f, 0.02f) << i;
    }
}

TEST(CatmullRomCurveTest, ResampleEndsOnTheCurveNotAtTheOrigin)
{
    // A straight curve from x = 1 to 9 resamples to points near x = 2 … 9; the new spline runs
    // through 3 … 8 and stays straight only if its last shaping point is the old end, not the
    // origin that evaluating past t = 1 would give.
    CatmullRomCurve curve = compiledCatmullRom(linePoints(11));
    curve.resampleByLength(8, 1000);
    ASSERT_EQ(curve.getCount(), 8);
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        EXPECT_VEC_NEAR(curve.getValue(t), Vector3(3.0f + 5.0f * t, 0, 0), 0.05f) << t;
    }

    CatmullRomCurve same = compiledCatmullRom(linePoints(7));
    // A count of 0 is accepted and leaves the number of points at seven.
    same.resampleByLength(0, 100);
    EXPECT_EQ(same.getCount(), 7);
}

TEST(CatmullRomCurveTest, ResampleTerminatesOnDegenerateCurves)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Vector3> endsAtOrigin;
    // Eleven points with the second last at x = 0, so the spline ends exactly at the origin, the
    // same value that evaluation past t = 1 returns.
    for (int i = -9; i <= 1; ++i) {
        endsAtOrigin.emplace_back(static_cast<float>(i) * 0.37f, 0.0f, 0.0f);
    }
    struct Case {
        const char* what;
        std::vector<Vector3> points;
    };
    const Case cases[] = {
        {"all points equal", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}}},
        {"all at the origin", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        // With 3 points and 94 steps, rounding leaves the last point short of its spacing; a walk
        // past t = 1 then adds nothing but zero distances here and never ends.
        {"ends at the origin", endsAtOrigin},
        {"NaN point", {{0, 0, 0}, {1, 0, 0}, {nan, 0, 0}, {3, 0, 0}, {4, 0, 0}}},
        {"infinite point", {{0, 0, 0}, {1, 0, 0}, {inf, 0, 0}, {3, 0, 0}, {4, 0, 0}}},
    };
    for (const Case& c : cases) {
        // The step counts lie both below and above the three points asked for. Even a single step,
        // or a length that is NaN or infinite, has to end with exactly three.
        for (int steps : {1, 7, 94, 1000}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", steps " << steps);
            CatmullRomCurve curve = compiledCatmullRom(c.points);
            curve.resampleByLength(3, steps);
            EXPECT_EQ(curve.getCount(), 3);
        }
    }
    // Without any length there is no spacing to walk, yet the six points must be usable and stay
    // at (2, 2, 2), not fall to the origin.
    CatmullRomCurve flat = compiledCatmullRom(cases[0].points);
    flat.resampleByLength(6, 50);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        EXPECT_VEC_NEAR(flat.getValue(t), Vector3(2, 2, 2), 1e-6f);
    }
}

TEST(CatmullRomCurveTest, ResampleLeavesUnusableRequestsAlone)
{
    struct Case {
        const char* what;
        int pointCount, steps;
    };
    const Case cases[] = {{"no steps", 5, 0}, {"negative steps", 5, -3}, {"negative count", -1, 100}};
    const std::vector<Vector3> before = sampled(compiledCatmullRom(wiggly));
    for (const Case& c : cases) {
        CatmullRomCurve curve = compiledCatmullRom(wiggly);
        curve.resampleByLength(c.pointCount, c.steps);
        // A refused request leaves the six points as they were. Sample 7, at t = 0.35, lies inside
        // the second segment and would move if the curve had been rebuilt.
        EXPECT_EQ(curve.getCount(), static_cast<int>(wiggly.size())) << c.what;
        EXPECT_VEC_NEAR(sampled(curve)[7], before[7], 0.0f) << c.what;
    }
    CatmullRomCurve three = compiledCatmullRom({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    three.resampleByLength(10, 100);
    EXPECT_EQ(three.getCount(), 3);
    CatmullRomCurve uncompiled;
    uncompiled.addPoint(Vector3(1, 1, 1));
    uncompiled.resampleByLength(10, 100);
    // getCount() counts compiled points only, and resampling does not compile the pending one.
    EXPECT_EQ(uncompiled.getCount(), 0);
}

TEST(LinearCurveTest, PolylineEvaluation)
{
    // LinearCurve needs no compile(): added points take effect at once, so the same curve can be
    // read between additions.
    LinearCurve curve;
    curve.addPoint(Vector3(0, 0, 0));
    EXPECT_VEC_ZERO(curve.getValue(0.5f)) << "one point";
    curve.addPoint(Vector3(2, 0, 0));
    curve.addPoint(Vector3(2, 2, 0));
    // Each of the two segments takes half of the range, so 0.25 and 0.75 are their middles.
    EXPECT_VEC_NEAR(curve.getValue(0.25f), Vector3(1, 0, 0), 1e-6f);
    EXPECT_VEC_NEAR(curve.getValue(0.75f), Vector3(2, 1, 0), 1e-6f);
    EXPECT_VEC_NEAR(curve.getValue(1.0f), Vector3(2, 2, 0), 0.0f);
    for (float t : outsideParameters) {
        EXPECT_VEC_ZERO(curve.getValue(t)) << t;
    }
    curve.clear();
    EXPECT_VEC_ZERO(curve.getValue(0.5f));
}
