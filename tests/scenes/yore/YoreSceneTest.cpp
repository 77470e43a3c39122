// The Yore scene's simulation without GL: the seeded build in init and what a second init
// releases, the bounded counts, the cameras and feedback sets of the phases, the smoke puffs
// and the stars over the clock (also when it goes back), missing cues, and the timed poem and
// credit lines.
#include "sync/SyncManager.h"
#include "resources/FontManager.h"
#include "scenes/Yore.h"
#include "script/Params.h"
#include "support/LogCapture.h"
#include "window/DrawingScale.h"
#include "window/GLView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace democore;
using demomath::Color3;
using demomath::Range;
using demomath::Vector3;

namespace {

void expectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The two puff centres in the script are offsets from the moon, so puffs are born at (1, 0, 3)
// before the first switch and at (1, 1, 3) after it.
const Vector3 MoonPosition(1.0f, 2.0f, 3.0f);
const Vector3 MoonBirth = MoonPosition + Vector3(0.0f, -2.0f, 0.0f);   // "moonparticlecenter2"
const Vector3 ShoreBirth = MoonPosition + Vector3(0.0f, -1.0f, 0.0f);  // "moonparticlecenter1"

// A small "yore" namespace: plain numbers, no randomness in the puffs, so every step can be
// followed by hand. Overrides replace the ints of the same name.
void fillParams(const std::map<std::string, int>& overrides)
{
    Params& p = Params::instance();
    p.reset();
    const std::string ns = "yore";
    // Overrides go in first and addInt below skips any name they hold, so each of these ints is
    // registered once. An override whose name is not set through addInt would simply be added
    // beside the defaults.
    for (const auto& [key, value] : overrides)
        p.addInt(ns, key, value);
    const auto addInt = [&](const std::string& key, int value) {
        if (!overrides.count(key))
            p.addInt(ns, key, value);
    };
    // A fixed seed is what lets a second init be compared with the first, point by point and star
    // by star.
    addInt("seed", 7);
    p.addVector3(ns, "shorelinestart", Vector3(-5.0f, 0.0f, 0.0f));
    p.addVector3(ns, "shorelineend", Vector3(5.0f, 0.0f, 10.0f));
    addInt("shorelinesteps", 8);
    p.addRange(ns, "shorelinedeviation", Range(-0.5f, 0.5f));
    p.addFloat(ns, "shorelinecurveexp", 2.0f);
    p.addFloat(ns, "shorelinecurveamount", 1.0f);
    p.addColor3(ns, "shorecolor", Color3(0.5f, 0.5f, 1.0f));
    addInt("starcount", 4);
    p.addRange(ns, "staralpha", Range(0.5f, 1.0f));
    // A range of no width, so every star starts at scene position 0.5 and the fade test can count
    // steps for all of them together.
    p.addRange(ns, "startime", Range(0.5f, 0.5f));
    p.addColor3(ns, "starcolor", Color3(1.0f, 1.0f, 1.0f));
    p.addColor3(ns, "mooncolor", Color3(1.0f, 1.0f, 0.9f));
    p.addVector3(ns, "moonposition", MoonPosition);
    p.addFloat(ns, "moonsize", 1.0f);
    p.addFloat(ns, "moonalpha", 1.0f);
    p.addFloat(ns, "moonstartangle", 0.06f);
    p.addFloat(ns, "moonendangle", 0.44f);
    addInt("moonparticlecount", 3);
    p.addRange(ns, "moonparticlesize", Range(1.0f, 1.0f));
    p.addRange(ns, "moonparticlealpha", Range(0.5f, 0.5f));
    // Each step costs 0.01, so the energy runs 0.025, 0.015, 0.005 and then below zero. Ending
    // half a step past zero keeps float rounding from deciding which step is the last.
    p.addRange(ns, "moonparticleenergy", Range(0.035f, 0.035f)); // four steps of life
    p.addRange(ns, "moonparticlemovementx", Range(0.0f, 0.0f));
    p.addRange(ns, "moonparticlemovementy", Range(0.1f, 0.1f));
    p.addRange(ns, "moonparticlemovementz", Range(0.0f, 0.0f));
    for (const char* axis : {"x", "y", "z"})
        p.addRange(ns, std::string("moonparticledeviation") + axis, Range(0.0f, 0.0f));
    p.addVector3(ns, "moonparticlecenter1", Vector3(0.0f, -1.0f, 0.0f));
    p.addVector3(ns, "moonparticlecenter2", Vector3(0.0f, -2.0f, 0.0f));
    p.addVector3(ns, "mooncameraposition", Vector3(0.0f, 1.0f, -5.0f));
    p.addVector3(ns, "mooncameratarget", Vector3(1.0f, 2.0f, 3.0f));
    // The two up vectors differ (the shore's leans by 0.1 in x), so a test can tell from the up
    // vector alone which camera is in use.
    p.addVector3(ns, "mooncameraup", Vector3(0.0f, 1.0f, 0.0f));
    p.addVector3(ns, "cameraposition", Vector3(-2.0f, 3.0f, -4.0f));
    p.addVector3(ns, "cameratarget", Vector3(0.0f, 0.0f, 2.0f));
    p.addVector3(ns, "cameraup", Vector3(0.1f, 1.0f, 0.0f));
    for (int set = 1; set <= 2; ++set) {
        const std::string k = std::to_string(set);
        // Set and field are both readable from a value: 1.5 is the speed of set 1, 2.4 the time
        // modifier of set 2. A mixed-up field or set therefore cannot pass by chance.
        const float base = static_cast<float>(set);
        p.addFloat(ns, "effectspeed" + k, base + 0.5f);
        p.addFloat(ns, "noisepower" + k, base + 0.1f);
        p.addFloat(ns, "feedpower" + k, base + 0.2f);
        p.addFloat(ns, "vorticity" + k, base + 0.3f);
        p.addFloat(ns, "timemodifier" + k, base + 0.4f);
    }
}

// Puffs from 1000 ms, scene switches at 2000, 3000, 4000 and 5000 ms.
void fillSync()
{
    SyncManager& sync = SyncManager::instance();
    sync.clear();
    sync.addEvent("moonparticlestart", Event(1000, 0));
    sync.addEvent("yorefadein", Event(0, 1000));
    sync.addEvent("yorefadeout", Event(9000, 1000));
    TriggerSystem switches;
    for (int t = 2000; t <= 5000; t += 1000)
        switches.add(t, 500);
    sync.addTriggers("yorescenechange", switches);
}

class YoreSceneTest : public testing::Test {
protected:
    // Tests with overrides call start again, so for them init runs a second time on the same scene
    // object.
    void SetUp() override { start({}); }
    void TearDown() override
    {
        // The managers are singletons that outlive the fixture, so cues, clock and parameters are
        // put back for the next test.
        SyncManager::instance().clear();
        SyncManager::instance().clock().set(0);
        Params::instance().reset();
    }

    void start(const std::map<std::string, int>& overrides)
    {
        fillParams(overrides);
        fillSync();
        // Comes last because init builds the scene from the parameters filled in above.
        yore.init();
    }

    // The clock and the scene position are set separately, and the clock stands still while the
    // steps run. Whatever advances here is therefore counted in update calls, and a test can pair
    // any time with any position.
    void stepsAt(int ms, int steps, float p = 0.0f)
    {
        SyncManager::instance().clock().set(ms);
        yore.setPosition(p);
        for (int i = 0; i < steps; ++i)
            yore.update();
    }

    Yore yore;
};

TEST_F(YoreSceneTest, InitAgainRebuildsTheSameSceneAndDropsThePuffs)
{
    // Copies, not references: init below rebuilds the scene's own vectors, and a reference would
    // compare the new scene with itself.
    const std::vector<Vector3> strip = yore.shoreStrip();
    const std::vector<Star> stars = yore.stars();
    ASSERT_EQ(strip.size(), 201u);
    ASSERT_EQ(stars.size(), 4u);
    for (const Star& star : stars) {
        EXPECT_GE(star.position.y, 0.0f);
        EXPECT_NEAR(star.position.length(), Star::SkyRadius, 1e-3f);
    }
    // The puff event is at 1000 ms and one puff is born per step, so three steps reach the full
    // count of 3.
    stepsAt(1500, 3);
    ASSERT_EQ(yore.moonParticles().size(), 3u);

    yore.init();
    EXPECT_TRUE(yore.moonParticles().empty());
    ASSERT_EQ(yore.stars().size(), stars.size());
    ASSERT_EQ(yore.shoreStrip().size(), strip.size());
    for (std::size_t i = 0; i < strip.size(); ++i)
        expectNear(yore.shoreStrip()[i], strip[i]);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        expectNear(yore.stars()[i].position, stars[i].position);
        // The stars come back at the same places but unlit, as the fade is state of the run and
        // not of the build.
        EXPECT_EQ(yore.stars()[i].fade, 0.0f);
    }
}

TEST_F(YoreSceneTest, ShorelineOfFewerThanFourPointsDrawsNothing)
{
    // Three steps give three points. They are kept in the curve, but a strip needs four, so it
    // stays empty.
    start({{"shorelinesteps", 3}});
    EXPECT_EQ(yore.shoreline().getCount(), 3);
    EXPECT_TRUE(yore.shoreStrip().empty());
}

// The kept field is the count the scene should hold after the cut, either the scene's maximum or 0
// for a negative value.
struct CountCase {
    const char* key;
    int value;
    int kept;
};

// Takes WithParamInterface because YoreSceneTest already derives from testing::Test, and
// TestWithParam would bring in that base a second time.
class YoreCountBounds : public YoreSceneTest, public testing::WithParamInterface<CountCase> {};

TEST_P(YoreCountBounds, ScriptCountsAreCutWithOneLogLine)
{
    const CountCase& c = GetParam();
    // Opened after SetUp has run init with the default counts, so only the run with the override
    // is captured.
    LogCapture log;
    start({{c.key, c.value}});
    // Puffs arrive one per step, so it takes as many steps as the limit to fill up; the 20 more
    // show that the count stops there. For a negative count they show that none appears at all.
    stepsAt(1500, c.kept + 20);
    const std::string key = c.key;
    const int held = key == "starcount" ? static_cast<int>(yore.stars().size())
                     : key == "shorelinesteps" ? yore.shoreline().getCount()
                                               : static_cast<int>(yore.moonParticles().size());
    EXPECT_EQ(held, c.kept);
    // Each match adds 1. Exactly one line is wanted in spite of the many updates, so the cut must
    // not be reported again on every step.
    int cuts = 0;
    for (const std::string& line : log.messages())
        cuts += line.find(key + " " + std::to_string(c.value) + " is out of range") != std::string::npos;
    EXPECT_EQ(cuts, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YoreCountBounds,
    testing::Values(CountCase{"starcount", 100000000, Yore::MaxStars}, CountCase{"starcount", -5, 0},
                    CountCase{"shorelinesteps", 2000000000, Yore::MaxShorelineSteps},
                    CountCase{"moonparticlecount", 1 << 30, Yore::MaxMoonParticles},
                    CountCase{"moonparticlecount", -1, 0}),
    [](const testing::TestParamInfo<CountCase>& c) {
        // The sign goes into the name because two of the keys occur twice and gtest needs unique
        // names.
        return std::string(c.param.key) + (c.param.value < 0 ? "Negative" : "Huge");
    });

// The moonCamera flag decides both the expected up vector and the feedback set, since the two
// change together.
struct PhaseCase {
    const char* name;
    int ms;
    Vector3 position;
    Vector3 target;
    bool moonCamera;
};

class YorePhases : public YoreSceneTest, public testing::WithParamInterface<PhaseCase> {};

TEST_P(YorePhases, EachSwitchTakesItsCameraAndFeedbackSet)
{
    const PhaseCase& c = GetParam();
    // One step inside each phase is enough: the camera and the feedback values are taken over in
    // the same update that sees the new phase.
    stepsAt(c.ms, 1, 0.5f);
    expectNear(yore.camera().position, c.position);
    expectNear(yore.camera().target, c.target);
    expectNear(yore.camera().up, c.moonCamera ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(0.1f, 1.0f, 0.0f));
    ASSERT_NE(yore.feedbackEffect(), nullptr);
    const float set = c.moonCamera ? 1.0f : 2.0f;
    EXPECT_FLOAT_EQ(yore.feedbackEffect()->effectSpeed, set + 0.5f);
    EXPECT_FLOAT_EQ(yore.feedbackEffect()->noisePower, set + 0.1f);
    EXPECT_FLOAT_EQ(yore.feedbackEffect()->timeModifier, set + 0.4f);
}

// At p = 0.5 the moon camera backs off by 15; the shore camera slides 5 left and looks 1 higher;
// the second moon camera sinks by 3 and 10 back, its target 2 more.
INSTANTIATE_TEST_SUITE_P(
    Cases, YorePhases,
    testing::Values(PhaseCase{"Moon", 1500, {0, 1, -20}, {1, 2, 3}, true},
                    PhaseCase{"Shore", 2500, {-7, 3, -4}, {0, 1, 2}, false},
                    PhaseCase{"MoonAgain", 3500, {0, -2, -15}, {1, -3, -7}, true},
                    PhaseCase{"ShoreAgain", 4500, {-7, 3, -4}, {0, 1, 2}, false}),
    [](const testing::TestParamInfo<PhaseCase>& c) { return std::string(c.param.name); });

// At p = 0.5 the shore camera stands at x = −2 − 5 = −7. Ten steps past the switch at 5000 ms,
// with p moved on to 0.9, must leave it there.
TEST_F(YoreSceneTest, FromTheFourthSwitchTheCameraHolds)
{
    stepsAt(4500, 1, 0.5f);
    stepsAt(5500, 10, 0.9f);
    expectNear(yore.camera().position, Vector3(-7.0f, 3.0f, -4.0f));

    // Reached by a seek, the values of the shore phase before it are taken once.
    yore.init();
    // Coming straight from init there is no earlier shore frame to hold, so the first step takes
    // the shore camera at its own position: −2 − 10 · 0.9 = −11. The step at 0.95 would give −11.5
    // if the camera were still following.
    stepsAt(5500, 1, 0.9f);
    expectNear(yore.camera().position, Vector3(-11.0f, 3.0f, -4.0f));
    stepsAt(5600, 1, 0.95f);
    expectNear(yore.camera().position, Vector3(-11.0f, 3.0f, -4.0f));
    EXPECT_FLOAT_EQ(yore.feedbackEffect()->effectSpeed, 2.5f);
}

// The event's own millisecond already counts: nothing is born at 999, and the first step at 1000
// brings a puff. New puffs are added at the back, which is why back() is the one just born. A
// fourth step adds none.
TEST_F(YoreSceneTest, PuffsAppearOnePerStepUpToTheCountAfterTheirEvent)
{
    stepsAt(999, 5);
    EXPECT_TRUE(yore.moonParticles().empty());
    for (std::size_t born = 1; born <= 3; ++born) {
        stepsAt(1000, 1);
        ASSERT_EQ(yore.moonParticles().size(), born);
        // Born before the first switch: at the moon's second centre.
        expectNear(yore.moonParticles().back().position, MoonBirth);
    }
    stepsAt(1000, 1);
    EXPECT_EQ(yore.moonParticles().size(), 3u);
}

TEST_F(YoreSceneTest, PuffsAreRebornAtTheMoonWhenTheirEnergyRunsOut)
{
    stepsAt(1000, 1);
    // A copy, because the same element is moved and later reborn in place by the steps that
    // follow.
    const MoonParticle born = yore.moonParticles().front();
    // Life is 0 at birth, which gives a puff no size and no alpha in its first frame.
    EXPECT_EQ(born.life, 0.0f);
    EXPECT_FLOAT_EQ(born.energy, 0.035f);

    stepsAt(1000, 3); // three steps of flight: up by 0.1 each
    const MoonParticle& flying = yore.moonParticles().front();
    expectNear(flying.position, MoonBirth + Vector3(0.0f, 0.3f, 0.0f));
    // Life is the energy left over the energy at birth: 0.035 − 3 · 0.01 = 0.005. The step of
    // birth itself neither moves the puff nor costs it energy.
    EXPECT_NEAR(flying.life, 0.005f / 0.035f, 1e-4f);

    // The fourth step spends the last energy: born again, now after the first switch.
    stepsAt(2000, 1);
    const MoonParticle& reborn = yore.moonParticles().front();
    expectNear(reborn.position, ShoreBirth);
    EXPECT_FLOAT_EQ(reborn.energy, 0.035f);
    EXPECT_EQ(reborn.life, 0.0f);
}

TEST_F(YoreSceneTest, SeekingBackBeforeThePuffEventRemovesEveryPuff)
{
    stepsAt(1500, 3);
    ASSERT_EQ(yore.moonParticles().size(), 3u);
    // One step is enough to drop all three, long before their energy would run out, so a seek back
    // leaves no smoke on screen.
    stepsAt(900, 1);
    EXPECT_TRUE(yore.moonParticles().empty());
}

// The fade depends on position and steps, not on the clock, which stays at 1000 ms throughout.
// Position 0.5 itself is not yet past the start, so ten steps there leave the fade at 0.
TEST_F(YoreSceneTest, StarsFadeInOverAHundredStepsAndDropBackWhenTheClockGoesBack)
{
    // Every star starts at position 0.5.
    stepsAt(1000, 10, 0.5f);
    for (const Star& star : yore.stars())
        EXPECT_EQ(star.fade, 0.0f);

    // Each step adds 0.01, so 99 steps stay just short of 1 and the next one reaches it. The
    // tolerance below covers the rounding of a hundred float additions.
    stepsAt(1000, 99, 0.6f);
    for (const Star& star : yore.stars())
        EXPECT_LT(star.fade, 1.0f);
    stepsAt(1000, 1, 0.6f);
    for (const Star& star : yore.stars())
        EXPECT_NEAR(star.fade, 1.0f, 1e-5f);

    // Falling behind the start position clears the fade in a single step instead of running it
    // down.
    stepsAt(1000, 1, 0.4f);
    for (const Star& star : yore.stars())
        EXPECT_EQ(star.fade, 0.0f);
}

TEST_F(YoreSceneTest, MissingCuesAreLoggedAndTheSceneRunsOn)
{
    // Cleared after init, so it is the update steps that meet the missing cues. At 150000 ms every
    // event of fillSync would be long past, which shows that a missing one reads as not yet
    // started.
    SyncManager::instance().clear();
    LogCapture log;
    stepsAt(150000, 3, 0.5f);
    EXPECT_TRUE(yore.moonParticles().empty());
    EXPECT_TRUE(log.contains("Cannot find event moonparticlestart!"));
    EXPECT_TRUE(log.contains("Cannot find triggers yorescenechange!"));
    // As if before the first switch: the moon camera.
    expectNear(yore.camera().target, Vector3(1.0f, 2.0f, 3.0f));
}

// Two steps at position 0.6 give two puffs, hence 8 quad vertices, and light all four stars a
// little, enough for each to be sent as a point. The two vectors are the directions the puff quads
// are spread along.
TEST_F(YoreSceneTest, FrameGeometryFollowsTheSceneState)
{
    stepsAt(1000, 2, 0.6f);
    yore.buildFrameGeometry(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(yore.puffQuads().size(), 4 * yore.moonParticles().size());
    EXPECT_EQ(yore.starPoints().size(), yore.stars().size());
    EXPECT_EQ(yore.innerArc().size(), 51u);
    EXPECT_FALSE(yore.outerArc().empty());
}

// The scene's text file in the test's own folder, and the demo's font for the widths.
class YoreTextTest : public YoreSceneTest {
protected:
    // The text file and the font have to be in place before the base SetUp, because that runs
    // init, which reads the lines and lays them out by their widths.
    void SetUp() override
    {
        std::filesystem::create_directories("data/text");
        std::ofstream file("data/text/yore.txt");
        file << "# poem\n";
        for (int i = 1; i <= 8; ++i)
            file << "line " << i << (i == 4 ? "\n\n" : "\n");
        file << "# credits\nZOLT\nQUENMAR\nSorrelvane 2026\n";
        // Closed here so that the text is on disk before init reads it.
        file.close();
        LogCapture quiet;
        FontManager::instance().addFont(Yore::TextFont, std::string(SOURCE_ROOT) + "/data/fonts/testi.fnt", "testi_0.png");
        font = FontManager::instance().getFont(Yore::TextFont);
        ASSERT_NE(font, nullptr);
        YoreSceneTest::SetUp();
    }
    void TearDown() override
    {
        FontManager::instance().clear();
        YoreSceneTest::TearDown();
    }

    // Uses at(), so a missing line ends the test with an exception rather than reading past the
    // end.
    const TimedTextLine& line(std::size_t i) const { return yore.text().lines().at(i); }

    const Font* font = nullptr;
};

TEST_F(YoreTextTest, CreditsFollowOneAnotherFromTheCodaOnOneLine)
{
    ASSERT_EQ(yore.text().lines().size(), 11u);
    const float unit = DrawingScale::windowUnit();
    const char* names[] = {"ZOLT", "QUENMAR", "Sorrelvane 2026"};
    for (std::size_t k = 0; k < 3; ++k) {
        const TimedTextLine& credit = line(8 + k);
        const float start = 192000.0f + 1000.0f * static_cast<float>(k);
        EXPECT_EQ(credit.text, names[k]);
        // One row near the bottom, each name a gap after the one before it is drawn to.
        EXPECT_FLOAT_EQ(credit.y, line(8).y);
        if (k > 0) {
            EXPECT_FLOAT_EQ(credit.x, line(7 + k).x + font->textBounds(names[k - 1]).right * line(7 + k).scale + 40.0f * unit);
        }
        EXPECT_FLOAT_EQ(credit.fadeIn.minimum, start);
        EXPECT_FLOAT_EQ(credit.fadeIn.maximum, start + 1000.0f);
        EXPECT_FLOAT_EQ(credit.fadeOut.minimum, start + 1000.0f);
        EXPECT_FLOAT_EQ(credit.fadeOut.maximum, start + 2000.0f);
        EXPECT_EQ(credit.driftX, 0.0f);
        EXPECT_EQ(credit.driftY, 0.0f);
        // Fully shown for an instant, and alone then.
        for (std::size_t other = 0; other < 3; ++other)
            EXPECT_FLOAT_EQ(TimedText::place(line(8 + other), start + 1000.0f).alpha, other == k ? 1.0f : 0.0f);
    }
    EXPECT_FLOAT_EQ(line(8).x, 50.0f * unit);
    // Tuned 150 pixels above the bottom; raised just clear of the last poem line, which is still
    // fading out when the first name comes in.
    EXPECT_LE(line(8).y, (768.0f - 150.0f) * unit);
    // Limits how far the row may be raised: between 578 and 618 in the tuned 768-high layout, so
    // at most 40 above the tuned place.
    EXPECT_GT(line(8).y, (768.0f - 150.0f - 40.0f) * unit);
    EXPECT_LE(line(8).y + font->textBounds("ZOLT").bottom * line(8).scale, line(7).y - std::abs(line(7).driftY));
}

TEST_F(YoreTextTest, PoemStanzasTakeTheirLinesInOrderAndDrift)
{
    const float unit = DrawingScale::windowUnit();
    const float pitch = yore.poem().layout()->rowPitch() * unit;
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(line(i).text, "line " + std::to_string(i + 1));
        const float top = (i < 4 ? 30.0f : 400.0f) * unit;
        EXPECT_FLOAT_EQ(line(i).y, top + static_cast<float>(i % 4) * pitch);
        EXPECT_LE(std::abs(line(i).driftX), 10.0f * unit);
        EXPECT_LE(std::abs(line(i).driftY), 5.0f * unit);
        EXPECT_FLOAT_EQ(line(i).fadeOut.maximum - line(i).fadeOut.minimum, 2000.0f);
    }
    EXPECT_FLOAT_EQ(line(0).fadeIn.minimum, 145000.0f);
    // The last poem line is still fading while the first credit comes in.
    EXPECT_FLOAT_EQ(line(7).fadeOut.maximum, 192500.0f);
    EXPECT_GT(TimedText::place(line(7), 192200.0f).alpha, 0.0f);
    EXPECT_GT(TimedText::place(line(8), 192200.0f).alpha, 0.0f);
}

// SetUp has already run init once, so this is the third time; lines carried over from each run
// would add up to 33.
TEST_F(YoreTextTest, InitAgainKeepsOnlyItsOwnLines)
{
    yore.init();
    yore.init();
    EXPECT_EQ(yore.text().lines().size(), 11u);
}

} // namespace
