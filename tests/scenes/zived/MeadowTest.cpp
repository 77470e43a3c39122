// The meadow without GL: growth from the seed in its fixed order of draws, the counts and their
// limits, the shapes the ranges give, and the vertices a frame is built from.
#include "scenes/zived/Meadow.h"

#include "core/math/MathUtils.h"
#include "core/math/Matrix3.h"
#include "core/math/VectorMatchers.h"
#include "script/Params.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace democore;
using demomath::Color3;
using demomath::Range;
using demomath::Vector3;

namespace {

// Ranges like the demo's own, small counts so every case is quick.
MeadowSettings smallMeadow(int seed = 1977)
{
    MeadowSettings s;
    s.seed = seed;
    // GrowingAgainReplacesTheMeadow expects exactly these 6 flowers and 5 stalks, so its numbers
    // have to change along with these two.
    s.flowerCount = 6;
    s.timothyCount = 5;
    s.flowerRadius = {0.2f, 3.0f};
    s.flowerHeight = {0.8f, 2.2f};
    s.flowerSize = {0.6f, 1.2f};
    s.flowerStemBend = {0.1f, 0.5f};
    s.flowerBend = {0.1f, 0.4f};
    s.flowerSpeed = {0.5f, 1.5f};
    s.flowerColor1 = {0.95f, 0.85f, 1.0f};
    s.flowerColor2 = {0.6f, 0.8f, 1.0f};
    s.petalCount = {5.0f, 9.0f};
    s.petalDirectionDeviation = {-0.2f, 0.2f};
    s.petalLength = {0.2f, 0.4f};
    s.petalUp = {0.05f, 0.2f};
    s.petalAngle = {0.15f, 0.35f};
    s.petalCurveUp = {0.5f, 1.5f};
    s.petalSharpness = {0.3f, 0.7f};
    s.timothyRadius = {0.2f, 3.5f};
    s.timothyHeight = {1.0f, 2.6f};
    s.timothySpeed = {0.5f, 1.5f};
    s.timothyBend = {0.2f, 0.6f};
    s.fluffPerTimothy = {20.0f, 40.0f};
    s.fluffInTimothy = {0.0f, 0.3f};
    s.fluffLength = {0.03f, 0.08f};
    s.fluffAlpha = {0.1f, 0.4f};
    return s;
}

// Every generated number of the meadow, in order: equal lists mean equal meadows.
std::vector<float> geometry(const Meadow& meadow)
{
    // One flat list lets two meadows be compared with a single ==. A different number of petals or
    // hairs shows up too, since it changes the length of the list.
    std::vector<float> out;
    const auto put = [&out](const Vector3& v) { out.insert(out.end(), {v.x, v.y, v.z}); };
    const auto putColor = [&out](const Color3& c) { out.insert(out.end(), {c.r, c.g, c.b}); };
    for (const Flower& flower : meadow.flowers()) {
        // A stem runs from the head at t = 0 to the foot on the ground at t = 1. The sample at 0.5
        // also catches a change in how the curve bends between equal ends.
        for (float t : {0.0f, 0.5f, 1.0f}) {
            put(flower.stemRest().getValue(t));
            put(flower.stemBent().getValue(t));
        }
        out.push_back(flower.speed());
        putColor(flower.color());
        for (const Petal& petal : flower.petals()) {
            put(petal.base());
            put(petal.bentBase());
            put(petal.tip());
            put(petal.bentTip());
            put(petal.sideA());
            put(petal.sideB());
            put(petal.middleRest().getValue(0.5f));
            out.push_back(petal.angle());
        }
    }
    for (const Timothy& stalk : meadow.timothies()) {
        put(stalk.stemRest().getValue(0.0f));
        put(stalk.stemBent().getValue(0.0f));
        put(stalk.stemRest().getValue(1.0f));
        out.push_back(stalk.speed());
        putColor(stalk.color());
        for (const Fluff& hair : stalk.fluff()) {
            put(hair.rootRest);
            put(hair.tipRest);
            put(hair.rootBent);
            put(hair.tipBent);
            out.push_back(hair.alpha);
        }
    }
    return out;
}

TEST(MeadowGrowth, TheSeedAloneDecidesTheMeadow)
{
    Meadow first;
    first.grow(smallMeadow(1977));
    // Draws made between two growths must not leak into the second.
    for (int i = 0; i < 17; ++i)
        demomath::rand();
    Meadow again;
    again.grow(smallMeadow(1977));
    Meadow other;
    // A neighbouring seed has to give another meadow; without this case a growth that ignored its
    // seed would still pass.
    other.grow(smallMeadow(1978));

    const std::vector<float> a = geometry(first);
    // Two empty lists would be equal, so the meadow must first be shown to hold a fair amount of
    // geometry.
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(a, geometry(again));
    EXPECT_NE(a, geometry(other));
}

TEST(MeadowGrowth, GrowingAgainReplacesTheMeadow)
{
    Meadow meadow;
    meadow.grow(smallMeadow());
    const std::vector<float> before = geometry(meadow);
    // The second growth runs on a filled meadow. It must clear the old plants, or there would be
    // 12 flowers and 10 stalks, and seed the generator again, or the same settings would give
    // other shapes.
    meadow.grow(smallMeadow());
    EXPECT_EQ(meadow.flowers().size(), 6u);
    EXPECT_EQ(meadow.timothies().size(), 5u);
    EXPECT_EQ(geometry(meadow), before);
}

// The first flower and, with no flowers, the first stalk, recomputed from the generator in the
// order the meadow draws: a changed order would grow another meadow from the same seed.
TEST(MeadowGrowth, DrawsFollowTheFixedOrder)
{
    const MeadowSettings s = smallMeadow(42);
    Meadow meadow;
    meadow.grow(s);

    // From here each draw advances the generator shared with the meadow, so the order of these
    // statements is what is being tested. Moving one line changes the values that follow it.
    demomath::srand(42);
    const float n = s.petalCount.random();
    const float a = demomath::randRange(0.0f, 6.283184f);
    const float r = s.flowerRadius.random();
    // At most one draw sits in each constructor call here. C++ does not fix the order in which
    // arguments are evaluated, so two draws in one call could swap their values between compilers.
    const Vector3 head(std::sin(a) * r, s.flowerHeight.random(), std::cos(a) * r);
    const float size = s.flowerSize.random();
    const float b = demomath::randRange(0.0f, 6.283184f);
    const float k = s.flowerStemBend.random();
    // The foot stands on the ground at y = -2, shifted from below the head by k in the direction
    // b. With this range the stem leans by 0.1 to 0.5.
    const Vector3 foot(head.x + std::sin(b) * k, -2.0f, head.z + std::cos(b) * k);
    const float c = demomath::randRange(0.0f, 6.283184f);
    const float kb = s.flowerBend.random();
    const Vector3 bentHead = head + Vector3(std::sin(c) * kb, 0.0f, std::cos(c) * kb);
    const Color3 color = demomath::rand() % 2 == 0 ? s.flowerColor1 : s.flowerColor2;
    // The first petal points along +z apart from its deviation, so theta is the drawn deviation
    // alone. Its length and rise are both scaled by the flower's size.
    const float theta = s.petalDirectionDeviation.random();
    const float length = s.petalLength.random();
    const Vector3 v = Vector3(std::sin(theta) * length, s.petalUp.random(), std::cos(theta) * length) * size;
    const float angle = s.petalAngle.random();

    const Flower& flower = meadow.flowers().front();
    EXPECT_EQ(flower.petals().size(), static_cast<std::size_t>(std::ceil(n)));
    EXPECT_VEC_NEAR(flower.stemRest().getValue(0.0f), head, 1e-6f);
    EXPECT_VEC_NEAR(flower.stemRest().getValue(1.0f), foot, 1e-6f);
    // Swaying moves the head by kb on the level and leaves the foot where it was, so both stem
    // curves must end at the same point.
    EXPECT_VEC_NEAR(flower.stemBent().getValue(0.0f), bentHead, 1e-6f);
    EXPECT_VEC_NEAR(flower.stemBent().getValue(1.0f), foot, 1e-6f);
    EXPECT_EQ(flower.color().r, color.r);
    const Petal& petal = flower.petals().front();
    EXPECT_VEC_NEAR(petal.tip(), head + v, 1e-6f);
    EXPECT_VEC_NEAR(petal.bentTip(), bentHead + v, 1e-6f);
    EXPECT_FLOAT_EQ(petal.angle(), angle);

    MeadowSettings grass = smallMeadow(7);
    // Without flowers the first draw after seeding belongs to the first stalk, which saves
    // replaying every flower's draws. The growth below also removes the old flowers, so the
    // references flower and petal must not be used after it.
    grass.flowerCount = 0;
    meadow.grow(grass);
    demomath::srand(7);
    const float ta = demomath::randRange(0.0f, 6.283184f);
    const float tr = grass.timothyRadius.random();
    const Vector3 top(std::sin(ta) * tr, grass.timothyHeight.random(), std::cos(ta) * tr);
    const float speed = grass.timothySpeed.random();
    const float tb = demomath::randRange(0.0f, 6.283184f);
    // A stalk's foot is drawn from a fixed span of 0.2 to 0.4, not from a range in the settings,
    // so the numbers here have to match those used in growing.
    const float reach = demomath::randRange(0.2f, 0.4f);
    const Vector3 stalkFoot(top.x + std::sin(tb) * reach, -2.0f, top.z + std::cos(tb) * reach);
    const Timothy& stalk = meadow.timothies().front();
    EXPECT_VEC_NEAR(stalk.stemRest().getValue(0.0f), top, 1e-6f);
    EXPECT_VEC_NEAR(stalk.stemRest().getValue(1.0f), stalkFoot, 1e-6f);
    EXPECT_FLOAT_EQ(stalk.speed(), speed);
}

TEST(MeadowGrowth, ShapesFollowTheRanges)
{
    // A range with equal ends makes its draw known in advance. Directions are still random, so the
    // checks below use lengths, heights and differences instead of fixed positions.
    MeadowSettings s = smallMeadow();
    s.flowerRadius = {2.0f, 2.0f};
    s.flowerBend = {0.3f, 0.3f};
    s.flowerSize = {2.0f, 2.0f};
    s.petalLength = {0.25f, 0.25f};
    s.petalUp = {0.1f, 0.1f};
    s.petalCurveUp = {3.0f, 3.0f};
    s.fluffLength = {0.05f, 0.05f};
    s.fluffInTimothy = {0.0f, 0.0f};
    Meadow meadow;
    meadow.grow(s);

    for (const Flower& flower : meadow.flowers()) {
        const Vector3 head = flower.stemRest().getValue(0.0f);
        EXPECT_NEAR(std::hypot(head.x, head.z), 2.0f, 1e-5f);
        EXPECT_NEAR((flower.stemBent().getValue(0.0f) - head).length(), 0.3f, 1e-5f);
        EXPECT_FLOAT_EQ(flower.stemRest().getValue(1.0f).y, -2.0f);
        for (const Petal& petal : flower.petals()) {
            const Vector3 v = petal.tip() - petal.base();
            // Length and rise are scaled by the flower size of 2: 0.25 * 2 = 0.5 on the level and
            // 0.1 * 2 = 0.2 upwards.
            EXPECT_NEAR(std::hypot(v.x, v.z), 0.5f, 1e-5f);
            EXPECT_NEAR(v.y, 0.2f, 1e-6f);
            // The edges leave along v with its rise tripled, turned either way about y.
            const Vector3 curved(v.x, v.y * 3.0f, v.z);
            EXPECT_VEC_NEAR(petal.sideA(), curved * demomath::Matrix3(0.0f, -petal.angle(), 0.0f), 1e-6f);
            EXPECT_VEC_NEAR(petal.sideB(), curved * demomath::Matrix3(0.0f, petal.angle(), 0.0f), 1e-6f);
            // Turning about y keeps the height, so both edges leave with a rise of 0.1 * 2 * 3 =
            // 0.6.
            EXPECT_NEAR(petal.sideA().y, 0.6f, 1e-5f);
            // The side vectors only steer how an edge leaves the base. The edge still has to begin
            // at the base and close at the tip, or the petal's outline would gape.
            EXPECT_VEC_NEAR(petal.edgeARest().getValue(1.0f), petal.tip(), 1e-6f);
            EXPECT_VEC_NEAR(petal.edgeBBent().getValue(0.0f), petal.bentBase(), 1e-6f);
        }
    }
    for (const Timothy& stalk : meadow.timothies()) {
        for (const Fluff& hair : stalk.fluff()) {
            // Hairs at u = 0 sit on the top and stick out flat.
            EXPECT_VEC_NEAR(hair.rootRest, stalk.stemRest().getValue(0.0f), 1e-6f);
            EXPECT_VEC_NEAR(hair.rootBent, stalk.stemBent().getValue(0.0f), 1e-6f);
            EXPECT_NEAR((hair.tipRest - hair.rootRest).length(), 0.05f, 1e-6f);
            EXPECT_FLOAT_EQ(hair.tipRest.y, hair.rootRest.y);
            // A hair is carried along with its stalk without turning: root and tip move by the
            // same amount, so its offset is the same at rest and bent.
            EXPECT_VEC_NEAR(hair.tipBent - hair.rootBent, hair.tipRest - hair.rootRest, 1e-6f);
        }
    }
}

struct CountCase {
    float drawn;
    std::size_t expected;
};

void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.drawn << " -> " << c.expected;
}

class PetalCount : public testing::TestWithParam<CountCase> {};

TEST_P(PetalCount, IsTheDrawRoundedUpAndNoneAtOrBelowZero)
{
    MeadowSettings s = smallMeadow();
    // Equal ends force the draw to the case's number whatever the seed gives.
    s.petalCount = {GetParam().drawn, GetParam().drawn};
    Meadow meadow;
    meadow.grow(s);
    for (const Flower& flower : meadow.flowers())
        EXPECT_EQ(flower.petals().size(), GetParam().expected);
}

// A whole 4.0 must stay 4 and not gain a petal. 1e30 does not fit an integer, and converting it
// would be undefined in C++, so the limit has to be applied while the count is still a float.
INSTANTIATE_TEST_SUITE_P(Draws, PetalCount,
                         testing::Values(CountCase{4.2f, 5}, CountCase{4.0f, 4}, CountCase{0.0f, 0},
                                         CountCase{-3.0f, 0}, CountCase{1e30f, MeadowSettings::MaxPetals}));

class HairCount : public testing::TestWithParam<CountCase> {};

TEST_P(HairCount, IsTheDrawTruncated)
{
    MeadowSettings s = smallMeadow();
    s.fluffPerTimothy = {GetParam().drawn, GetParam().drawn};
    Meadow meadow;
    meadow.grow(s);
    for (const Timothy& stalk : meadow.timothies())
        EXPECT_EQ(stalk.fluff().size(), GetParam().expected);
}

// Truncation drops a draw of 0.9 to no hair at all. A negative draw must also end at 0 and never
// reach an unsigned count, where it could turn into a huge number.
INSTANTIATE_TEST_SUITE_P(Draws, HairCount,
                         testing::Values(CountCase{3.9f, 3}, CountCase{1.0f, 1}, CountCase{0.9f, 0},
                                         CountCase{-2.0f, 0}, CountCase{1e30f, MeadowSettings::MaxFluff}));

// The script's values through Params: counts past their limits are cut with one line each.
class MeadowSettingsRead : public testing::Test {
protected:
    // Params is one instance for the whole program, so values left by another test would be read
    // here. Clearing it both before and after keeps the tests independent of their order.
    void SetUp() override
    {
        Params::instance().reset();
        Params::instance().useNamespace("zived");
    }
    void TearDown() override { Params::instance().reset(); }
};

TEST_F(MeadowSettingsRead, CountsAreCutToTheirLimitsWithOneLineEach)
{
    Params& params = Params::instance();
    params.addInt("zived", "seed", 5);
    params.addInt("zived", "flowercount", 100000);
    params.addInt("zived", "timothycount", -4);
    params.addRange("zived", "petalcount", Range(3.0f, 500.0f));
    params.addRange("zived", "fluffpertimothy", Range(20.0f, 40.0f));
    // The capture has to exist before read() runs, because the lines it checks are written during
    // that call.
    LogCapture log;
    const MeadowSettings s = MeadowSettings::read(params);
    EXPECT_EQ(s.seed, 5);
    EXPECT_EQ(s.flowerCount, MeadowSettings::MaxFlowers);
    EXPECT_EQ(s.timothyCount, 0);
    // Missing values write log lines as well, so only lines beginning with the scene's prefix are
    // counted. Three values lie outside their limits: flowercount, timothycount and the upper end
    // of petalcount. The seed and the hair range must pass without a line.
    int cutLines = 0;
    for (const std::string& line : log.messages())
        if (line.rfind("zived: ", 0) == 0)
            ++cutLines;
    EXPECT_EQ(cutLines, 3) << log.text();
    EXPECT_TRUE(log.contains("zived: flowercount 100000 is more than 400, using 400")) << log.text();
    EXPECT_TRUE(log.contains("zived: timothycount -4 is less than 0, using 0")) << log.text();
}

TEST_F(MeadowSettingsRead, MissingValuesAreLoggedAndGrowAnEmptyMeadow)
{
    LogCapture log;
    // Nothing was added to Params, so every lookup fails. Reading must still return usable
    // settings, with both counts at zero.
    const MeadowSettings s = MeadowSettings::read(Params::instance());
    EXPECT_TRUE(log.contains("trying to get int \"flowercount\" from params though it doesn't exist!"));
    EXPECT_TRUE(log.contains("trying to get range \"petalcount\" from params though it doesn't exist!"));
    Meadow meadow;
    meadow.grow(s);
    EXPECT_TRUE(meadow.flowers().empty());
    EXPECT_TRUE(meadow.timothies().empty());
}

// ---------------------------------------------------------------- the frame's vertices

TEST(CurveSampling, StopsJustShortOfTheEnd)
{
    // Steps of 0.05 from 0 up to, but not including, 1 give 20 times, the last near 0.95. A 21st
    // would mean that rounding had let the end in.
    const std::vector<float> times = BlendedCurve::sampleTimes(0.05f, 1.0f);
    ASSERT_EQ(times.size(), 20u);
    EXPECT_EQ(times.front(), 0.0f);
    EXPECT_NEAR(times.back(), 0.95f, 1e-5f);
    EXPECT_TRUE(BlendedCurve::sampleTimes(0.0f, 1.0f).empty()) << "a step of 0 must not loop forever";
}

TEST(CurveSampling, BlendedPointsAreTheBlendOfBothCurves)
{
    // Both curves share their foot and differ at the head, like a stem at rest and bent. Each is
    // compiled after its last point and before it is evaluated.
    demomath::BezierCurve rest;
    rest.addPoint({0, 2, 0}, {0, 1, 0});
    rest.addPoint({0.3f, -2, 0}, {0.3f, -2, 0});
    rest.compile();
    demomath::BezierCurve bent;
    bent.addPoint({0.4f, 2, 0.1f}, {0.4f, 1, 0.1f});
    bent.addPoint({0.3f, -2, 0}, {0.3f, -2, 0});
    bent.compile();
    BlendedCurve curve;
    curve.sample(rest, bent);
    ASSERT_EQ(curve.size(), 20u);
    for (float w : {0.0f, 0.37f, 1.0f})
        for (std::size_t i = 0; i < curve.size(); ++i) {
            // The time comes from the curve itself. Working it out as i * 0.05 could differ in the
            // last bits and fail the exact comparison below.
            const float t = curve.time(i);
            const Vector3 a = rest.getValue(t);
            const Vector3 expected = a + (bent.getValue(t) - a) * w;
            // Exact equality ties at() to the form a + (b - a) * w. An equal formula such as a *
            // (1 - w) + b * w may round differently and would fail here.
            EXPECT_EQ(curve.at(i, w).x, expected.x);
            EXPECT_EQ(curve.at(i, w).y, expected.y);
            EXPECT_EQ(curve.at(i, w).z, expected.z);
        }
}

class FrameBuilding : public testing::Test {
protected:
    // The run and vertex numbers in the tests below follow from these counts: 3 petals make 10
    // line runs per flower, and 4 hairs make 5 runs per stalk.
    void SetUp() override
    {
        MeadowSettings s = smallMeadow();
        s.flowerCount = 2;
        s.timothyCount = 2;
        s.petalCount = {3.0f, 3.0f};
        s.fluffPerTimothy = {4.0f, 4.0f};
        meadow.grow(s);
    }
    Meadow meadow;
};

TEST_F(FrameBuilding, FlowersGiveEdgesMiddleAndStemLinesAndTwoFillsPerPetal)
{
    // Updating sets the bend and the petal colours, and building turns them into vertices, so the
    // update has to come first. The 0.5 passed to buildFlowers is the fade that scales every alpha
    // below.
    meadow.updateFlowers(0.3f, 0.0f, Color3(1, 0, 0));
    meadow.buildFlowers(0.5f);
    const VertexBatch& lines = meadow.flowerLines();
    const VertexBatch& fills = meadow.flowerRibbons();
    // Per flower: 3 petals x (edge A, edge B, middle), then the stem.
    ASSERT_EQ(lines.runCount(), 2u * (3u * 3u + 1u));
    ASSERT_EQ(fills.runCount(), 2u * 3u * 2u);
    for (int count : lines.runCounts())
        EXPECT_EQ(count, 20);
    // A fill takes two vertices at each of the 20 sample times, one on the edge and one on the
    // middle vein.
    for (int count : fills.runCounts())
        EXPECT_EQ(count, 40);

    const Flower& flower = meadow.flowers().front();
    const Petal& petal = flower.petals().front();
    const float w = flower.bend();
    // The sine is moved from -1..1 to 0..1, so the blend stays between the resting and the bent
    // curve and never overshoots either.
    EXPECT_FLOAT_EQ(w, std::sin(flower.speed() * 0.3f * 70.0f) * 0.5f + 0.5f);
    // Petals must use their flower's own weight, or they would drift off the head as it sways.
    EXPECT_EQ(petal.bend(), w);
    const auto& v = lines.vertices();
    const auto blended = [w](const demomath::BezierCurve& a, const demomath::BezierCurve& b, float t) {
        return a.getValue(t) + (b.getValue(t) - a.getValue(t)) * w;
    };
    const auto position = [](const VertexBatch::Vertex& x) { return Vector3(x.x, x.y, x.z); };
    // Edge A at t = 0.5 (vertex 10), alpha 0.3 x fade; the middle vein at 0.1 x fade.
    EXPECT_VEC_NEAR(position(v[10]), blended(petal.edgeARest(), petal.edgeABent(), 0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(v[10].a, 0.15f);
    // Runs of 20 put edge A at 0, edge B at 20 and the middle vein at 40, so this is the vein's
    // first vertex: 0.1 * 0.5 = 0.05.
    EXPECT_FLOAT_EQ(v[40].a, 0.05f);
    // The stem: last run of the flower, full strength at the head, fading towards the foot,
    // and its last vertex at t = 0.95, short of the foot on the ground.
    const int stem = lines.runFirsts()[9];
    // Runs 0 to 8 are the nine petal lines of the first flower, which makes run 9 its stem.
    EXPECT_VEC_NEAR(position(v[stem]), blended(flower.stemRest(), flower.stemBent(), 0.0f), 1e-6f);
    EXPECT_FLOAT_EQ(v[stem].a, 0.4f * 0.5f);
    // The stem fades by 1 - t * t. At t = 0.95 that leaves 0.0975, and 0.0975 * 0.4 * 0.5 gives an
    // alpha of 0.0195.
    EXPECT_NEAR(v[stem + 19].a, (1.0f - 0.95f * 0.95f) * 0.4f * 0.5f, 1e-6f);
    EXPECT_GT(v[stem + 19].y, -2.0f);
    EXPECT_VEC_NEAR(position(v[stem + 19]), blended(flower.stemRest(), flower.stemBent(), 0.95f), 1e-5f);
    // A fill zig-zags between an edge and the middle vein.
    const auto& f = fills.vertices();
    // Even vertices lie on the edge and odd ones on the vein, so 2 and 3 are the pair at the
    // second sample time, 0.05. The petal's other fill starts at vertex 40.
    EXPECT_VEC_NEAR(position(f[2]), blended(petal.edgeARest(), petal.edgeABent(), 0.05f), 1e-5f);
    EXPECT_VEC_NEAR(position(f[3]), blended(petal.middleRest(), petal.middleBent(), 0.05f), 1e-5f);
    EXPECT_VEC_NEAR(position(f[40 + 3]), blended(petal.middleRest(), petal.middleBent(), 0.05f), 1e-5f);
    EXPECT_FLOAT_EQ(f[0].a, 0.05f);
}

TEST_F(FrameBuilding, FlashTintsThePetalsTowardsItsColour)
{
    const Color3 flash(1.0f, 0.0f, 0.0f);
    const Petal& petal = meadow.flowers().front().petals().front();
    // The untinted colour is the start of the mix. Half of pure red takes red halfway to 1 and
    // halves green, as the flash has none.
    const Color3 base = petal.baseColor();
    meadow.updateFlowers(0.1f, 0.5f, flash);
    EXPECT_FLOAT_EQ(petal.currentColor().r, base.r + (1.0f - base.r) * 0.5f);
    EXPECT_FLOAT_EQ(petal.currentColor().g, base.g * 0.5f);
    meadow.buildFlowers(1.0f);
    EXPECT_FLOAT_EQ(meadow.flowerLines().vertices()[0].g, base.g * 0.5f);
    // The stem keeps the flower's own colour.
    const int stem = meadow.flowerLines().runFirsts()[9];
    EXPECT_FLOAT_EQ(meadow.flowerLines().vertices()[stem].g, meadow.flowers().front().color().g);
    // With no flash the base colour must come back exactly. That holds only if each update mixes
    // from the base and not from the last tinted colour.
    meadow.updateFlowers(0.1f, 0.0f, flash);
    EXPECT_EQ(petal.currentColor().g, base.g);
}

TEST_F(FrameBuilding, GrassGivesEachStalkThenItsHairs)
{
    meadow.updateGrass(0.6f);
    meadow.buildGrass();
    const VertexBatch& lines = meadow.grassLines();
    ASSERT_EQ(lines.runCount(), 2u * (1u + 4u));
    const Timothy& stalk = meadow.timothies().front();
    EXPECT_FLOAT_EQ(stalk.bend(), std::sin(0.6f * 70.0f * stalk.speed()) * 0.5f + 0.5f);
    EXPECT_EQ(lines.runCounts()[0], 20);
    const auto& v = lines.vertices();
    EXPECT_FLOAT_EQ(v[0].a, 0.4f);
    const Fluff& hair = stalk.fluff().front();
    EXPECT_EQ(lines.runCounts()[1], 2);
    // The stalk fills vertices 0 to 19, so its first hair is the pair 20 and 21. Both ends are
    // blended with the stalk's bend, which keeps the hair attached.
    EXPECT_VEC_NEAR(Vector3(v[20].x, v[20].y, v[20].z), hair.root(stalk.bend()), 1e-6f);
    EXPECT_VEC_NEAR(Vector3(v[21].x, v[21].y, v[21].z), hair.tip(stalk.bend()), 1e-6f);
    // A hair brightens from root to tip: its own alpha is scaled by 0.1 at the root and by 0.4 at
    // the tip.
    EXPECT_FLOAT_EQ(v[20].a, hair.alpha * 0.1f);
    EXPECT_FLOAT_EQ(v[21].a, hair.alpha * 0.4f);
}

TEST_F(FrameBuilding, GroundGridHas134LinesEachWay)
{
    meadow.buildGround(Color3(0.2f, 0.3f, 0.4f), 0.1f);
    const auto& v = meadow.groundLines().vertices();
    // Each of the 134 steps gives one line in each direction, with two ends per line, so 536
    // vertices in all.
    ASSERT_EQ(v.size(), 134u * 4u);
    EXPECT_FLOAT_EQ(v[0].x, -20.0f);
    EXPECT_FLOAT_EQ(v[0].z, -20.0f);
    EXPECT_FLOAT_EQ(v[1].z, 20.0f);
    for (const auto& x : v) {
        // The grid has to lie at the height where the stems end, or the plants would float above
        // it or sink through it.
        EXPECT_EQ(x.y, -2.0f);
        EXPECT_EQ(x.a, 0.1f);
    }
}

TEST_F(FrameBuilding, RebuildingReusesTheSameMemory)
{
    // The first build may allocate, so the address is taken after it. If it is unchanged after
    // five more frames, the vertices were rewritten in place.
    meadow.buildFlowers(1.0f);
    const VertexBatch::Vertex* first = meadow.flowerLines().vertices().data();
    for (int frame = 0; frame < 5; ++frame) {
        meadow.updateFlowers(0.01f * static_cast<float>(frame), 0.0f, Color3());
        meadow.buildFlowers(1.0f);
    }
    EXPECT_EQ(meadow.flowerLines().vertices().data(), first);
    // Still 20 runs, the two flowers of a single frame: each build starts afresh and does not
    // append to the one before.
    EXPECT_EQ(meadow.flowerLines().runCount(), 20u);
}

} // namespace
