// Vector3, Color3, Color4 and Range: defaults, arithmetic and the guarded divisions.
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Range.h"
#include "core/math/Vector3.h"

#include "VectorMatchers.h"

#include <gtest/gtest.h>


using demomath::Color3;
using demomath::Color4;
using demomath::Range;
using demomath::Vector3;

TEST(Vector3Test, DefaultsToZeroAndKeepsGivenComponents)
{
    EXPECT_VEC_ZERO(Vector3());
    EXPECT_VEC_NEAR(Vector3(1.5f, -2.0f, 3.0f), Vector3(1.5f, -2.0f, 3.0f), 0.0f);
}

TEST(Vector3Test, CompoundAssignmentsChangeTheVectorAndReturnIt)
{
    Vector3 v(1, 2, 3);
    // The result is copied before the later assignments, so it can be compared with v itself as
    // well as with the expected sum.
    const Vector3 sum = (v += Vector3(1, 1, 1));
    EXPECT_VEC_NEAR(v, Vector3(2, 3, 4), 0.0f);
    EXPECT_VEC_NEAR(sum, v, 0.0f);
    // A tolerance of 0 is fine here, as small whole numbers are exact in float.
    EXPECT_VEC_NEAR(v -= Vector3(2, 2, 2), Vector3(0, 1, 2), 0.0f);
    EXPECT_VEC_NEAR(v *= 3.0f, Vector3(0, 3, 6), 0.0f);
    EXPECT_VEC_NEAR(v, Vector3(0, 3, 6), 0.0f);
}

TEST(Vector3Test, DivisionByZeroOrNegativeGivesZero)
{
    // The guard covers every divisor that is not positive, not just zero: dividing by -2 yields
    // the zero vector and not (-1, 2, -3). Callers cannot flip a vector by dividing it by a
    // negative number.
    struct Case {
        float divisor;
        Vector3 expected;
    };
    const Case cases[] = {
        {2.0f, Vector3(1, -2, 3)},
        {0.5f, Vector3(4, -8, 12)},
        {0.0f, Vector3()},
        {-0.0f, Vector3()},
        {-2.0f, Vector3()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        EXPECT_VEC_NEAR(Vector3(2, -4, 6) / c.divisor, c.expected, 0.0f);
    }
}

TEST(Vector3Test, NormalizeScalesInPlaceButLeavesTinyVectorsAlone)
{
    // The length is 5, so the components become 3/5 and 4/5.
    Vector3 v(3, 0, 4);
    const Vector3 result = v.normalize();
    EXPECT_VEC_NEAR(v, Vector3(0.6f, 0, 0.8f), 1e-6f);
    EXPECT_VEC_NEAR(result, v, 0.0f);

    // The length is about 0.000007, under the threshold. The call returns a zero vector while the
    // object keeps its values, so the return value and the object differ in this case only.
    Vector3 tiny(0.000004f, -0.000005f, 0.000003f);
    EXPECT_VEC_ZERO(tiny.normalize());
    EXPECT_VEC_NEAR(tiny, Vector3(0.000004f, -0.000005f, 0.000003f), 0.0f);

    // Just above the threshold it is normalised.
    Vector3 small(0.00002f, 0, 0);
    EXPECT_VEC_NEAR(small.normalize(), Vector3(1, 0, 0), 1e-6f);
}

TEST(Vector3Test, ProductsAndInterpolation)
{
    const Vector3 a(1, 2, 3);
    const Vector3 b(-4, 5, 0.5f);
    // The sum is 7.5; every term is exactly representable.
    EXPECT_FLOAT_EQ(a.dot(b), -4 + 10 + 1.5f);
    EXPECT_FLOAT_EQ(b.squaredLength(), 16 + 25 + 0.25f);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).length(), 7.0f);
    EXPECT_VEC_NEAR(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), Vector3(0, 0, 1), 0.0f);
    // Worked out, the three components are -14, -12.5 and 13.
    EXPECT_VEC_NEAR(a.cross(b), Vector3(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4), 1e-6f);
    // For x this is 1 + 0.25 * (-4 - 1) = -0.25.
    EXPECT_VEC_NEAR(a.lerp(b, 0.25f), Vector3(-0.25f, 2.75f, 2.375f), 1e-6f);
    // t is not clamped.
    EXPECT_VEC_NEAR(a.lerp(b, 2.0f), Vector3(-9, 8, -2), 1e-6f);
}

TEST(Vector3Test, ClampAppliesUpperBoundFirst)
{
    // One component lies above the bounds, one below and one inside, so each path is seen. The
    // upper bound is the first argument of clamp and the lower one the second, which is easy to
    // swap by mistake.
    const Vector3 v(5, -5, 0.5f);
    EXPECT_VEC_NEAR(v.componentMin(Vector3(1, 1, 1)), Vector3(1, -5, 0.5f), 0.0f);
    EXPECT_VEC_NEAR(v.componentMax(Vector3(0, 0, 0)), Vector3(5, 0, 0.5f), 0.0f);
    EXPECT_VEC_NEAR(v.clamp(Vector3(1, 1, 1), Vector3(0, 0, 0)), Vector3(1, 0, 0.5f), 0.0f);
    // With crossed bounds the lower one, applied last, wins.
    EXPECT_VEC_NEAR(v.clamp(Vector3(1, 1, 1), Vector3(3, 3, 3)), Vector3(3, 3, 3), 0.0f);
}

TEST(Color3Test, FromHexSplitsTheChannels)
{
    // Red is the top byte of the 24 bits, 0xFF, then green 0x80 = 128 and blue 0x01, each divided
    // by 255.
    const Color3 c(0xFF8001u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 1.0f / 255.0f);
    // Bits above the lowest 24 are ignored: the 0xAB does not leak into red.
    const Color3 high(0xAB000000u | 0x0000FFu);
    EXPECT_FLOAT_EQ(high.r, 0.0f);
    EXPECT_FLOAT_EQ(high.b, 1.0f);
}

TEST(Color3Test, ArithmeticNormalizeAndLerp)
{
    Color3 c(0.2f, 0.4f, 0.6f);
    EXPECT_FLOAT_EQ((c + Color3(0.1f, 0.1f, 0.1f)).g, 0.5f);
    EXPECT_FLOAT_EQ((c - Color3(0.1f, 0.1f, 0.1f)).b, 0.5f);
    // The + and - above left c unchanged, so doubling starts from 0.2; the next line reads c again
    // to show that the object itself was scaled.
    EXPECT_FLOAT_EQ((c *= 2.0f).r, 0.4f);
    EXPECT_FLOAT_EQ(c.r, 0.4f);
    EXPECT_FLOAT_EQ(Color3(0, 0, 0).lerp(Color3(1, 0.5f, 0.25f), 0.5f).g, 0.25f);

    Color3 n(0, 3, 4);
    n.normalize();
    EXPECT_FLOAT_EQ(n.g, 0.6f);
    EXPECT_FLOAT_EQ(n.b, 0.8f);
    // As with Vector3, a colour too short to normalise returns black and keeps its own value.
    Color3 black(0, 0, 0.000001f);
    const Color3 result = black.normalize();
    EXPECT_FLOAT_EQ(result.b, 0.0f);
    EXPECT_FLOAT_EQ(black.b, 0.000001f);
}

TEST(Color4Test, ConstructorsSetAlphaScaleToOne)
{
    // A default colour is opaque black, not all zeros.
    const Color4 d;
    EXPECT_FLOAT_EQ(d.r, 0.0f);
    EXPECT_FLOAT_EQ(d.a, 1.0f);
    EXPECT_FLOAT_EQ(d.alphaScale, 1.0f);
    const Color4 c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
    EXPECT_FLOAT_EQ(c.alphaScale, 1.0f);
}

TEST(Color4Test, ScalingAndNormalizeKeepAlphaAndAlphaScale)
{
    Color4 c(0.0f, 0.3f, 0.4f, 0.5f);
    // Set away from its default of 1, so an operation that rebuilt the colour and lost the field
    // would show up.
    c.alphaScale = 0.25f;
    const Color4 scaled = c * 2.0f;
    EXPECT_FLOAT_EQ(scaled.g, 0.6f);
    EXPECT_FLOAT_EQ(scaled.a, 0.5f);
    EXPECT_FLOAT_EQ(scaled.alphaScale, 0.25f);
    c *= 10.0f;
    EXPECT_FLOAT_EQ(c.b, 4.0f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);

    // After the scaling r, g and b are 0, 3 and 4, length 5. Alpha takes no part in the length;
    // counting its 0.5 would push g below 0.6.
    c.normalize();
    EXPECT_FLOAT_EQ(c.g, 0.6f);
    EXPECT_FLOAT_EQ(c.b, 0.8f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(c.alphaScale, 0.25f);
}

TEST(RangeTest, InterpolationTable)
{
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    const Range r(2, 4);
    const Range reversed(4, 2);
    // The values are computed as the table is built, and the text names the failing row.
    // Unclamped, 1.5 on 2..4 gives 2 + 1.5 * 2 = 5. Going back, 3.5 gives (3.5 - 2) / 2 = 0.75.
    // Interpolating between two ranges treats the ends separately: halfway from 2 to 10 is 6, and
    // from 4 to 20 is 12.
    const Case cases[] = {
        {"lerp inside", r.lerp(0.25f), 2.5f},
        {"lerp beyond", r.lerp(1.5f), 5.0f},
        {"lerp reversed", reversed.lerp(0.25f), 3.5f},
        {"lerpClamped above", r.lerpClamped(1.5f), 4.0f},
        {"lerpClamped below", r.lerpClamped(-0.5f), 2.0f},
        {"lerpClamped inside", r.lerpClamped(0.5f), 3.0f},
        {"inverseLerp below", r.inverseLerp(1.0f), 0.0f},
        {"inverseLerp above", r.inverseLerp(9.0f), 1.0f},
        {"inverseLerp inside", r.inverseLerp(3.5f), 0.75f},
        {"inverseLerp at maximum", r.inverseLerp(4.0f), 1.0f},
        // Equal bounds would divide 0 by 0.
        {"inverseLerp degenerate", Range(3, 3).inverseLerp(3.0f), 0.0f},
        {"lerp towards other min", r.lerp(Range(10, 20), 0.5f).minimum, 6.0f},
        {"lerp towards other max", r.lerp(Range(10, 20), 0.5f).maximum, 12.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
    }
}

TEST(RangeTest, DefaultAndSet)
{
    Range r;
    EXPECT_FLOAT_EQ(r.minimum, 0.0f);
    EXPECT_FLOAT_EQ(r.maximum, 0.0f);
    // The bounds are stored as given, without sorting, which is what makes reversed ranges
    // possible.
    r.set(5, -1);
    EXPECT_FLOAT_EQ(r.minimum, 5.0f);
    EXPECT_FLOAT_EQ(r.maximum, -1.0f);
}
