/*
 * Runs a Demo on probe scenes and checks which scene calls it makes, in what order and how often,
 * along with its log lines and its start-up outcomes. Time comes from the timer of the System
 * singleton, which the tests set by hand before update() or draw(). Because that singleton
 * outlives each test, it is initialised again before a Demo is built. The probes write into one
 * journal owned by the fixture, while update steps are only counted.
 */
#include "app/Demo.h"
#include "app/System.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace democore;

namespace {

// Records what the Demo asks of it; the shared journal keeps the order across scenes.
class ProbeScene : public Scene {
public:
    // The journal is kept by reference, so it must outlive the scene; the label is a copy of the
    // scene's own.
    ProbeScene(std::string label, std::vector<std::string>& journal) : label_(std::move(label)), journal_(journal) {}
    void init() override { journal_.push_back(label_ + ".init"); }
    void deinit() override { journal_.push_back(label_ + ".deinit"); }
    // Counted instead of journalled: one frame can run 29 steps, which would bury the draw and
    // init entries.
    void update() override { ++updates; }
    void draw() override { journal_.push_back(label_ + ".draw"); }
    int updates = 0;

private:
    std::string label_;
    std::vector<std::string>& journal_;
};

// A start-up whose chooser answers at once with the default WindowSetup, as if the dialog had been
// accepted.
Demo::Startup headless()
{
    return Demo::Startup{[] { return std::optional<WindowSetup>(WindowSetup{}); }, false, false};
}

class DemoTimeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        System::instance().init();
        System::instance().setDeveloperMode(false);
        demo = std::make_unique<Demo>("no-such-script.txt", headless());
    }

    // Hands the scene to the demo and returns a plain pointer for looking at it. The pointer is
    // taken before the move, which leaves the unique_ptr empty; the demo stays the owner.
    ProbeScene* add(const std::string& name)
    {
        auto scene = std::make_unique<ProbeScene>(name, journal);
        ProbeScene* raw = scene.get();
        demo->addScene(name, std::move(scene));
        return raw;
    }

    void frameAt(int t)
    {
        System::instance().timer().set(t);
        demo->update();
    }

    // Declared before demo and so destroyed after it, which keeps the scenes' reference to it
    // valid for as long as the demo owns them.
    std::vector<std::string> journal;
    std::unique_ptr<Demo> demo;
};

} // namespace

TEST_F(DemoTimeline, RegistrationAndLookupLogLines)
{
    LogCapture capture;
    add("title");
    demo->addTimelineEntry("title", 0, 15000, 5000);
    demo->addTimelineEntry("nobody", 0, 100, 1);
    EXPECT_EQ(demo->getScene("missing"), nullptr);

    const auto lines = capture.messages();
    // The entry for "nobody" logs one line and the lookup of "missing" the last two, of which the
    // second is only counted. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "added scene \"title\" to the demo");
    EXPECT_EQ(lines[1], "created a timeline entry for scene \"title\" at [0,15000]");
    EXPECT_EQ(lines[2], "ERROR! no scene with name \"nobody\" exists!");
    EXPECT_EQ(lines[3], "error! Trying to fetch scene missing but it does not exist");
    EXPECT_EQ(demo->timeline().size(), 1u);
}

TEST_F(DemoTimeline, PositionAtIntervalEdges)
{
    add("summer");
    demo->addTimelineEntry("summer", 15000, 75000, 4000);
    // The interval is half open: 15000 is inside, 75000 is not. Position is (t - start) / (end -
    // start), so 74999 gives 59999 / 60000, and 80000, which would give 65000 / 60000, is held at
    // 1.
    const auto& entry = *demo->timeline().front();
    EXPECT_FALSE(entry.isActive(14999));
    EXPECT_TRUE(entry.isActive(15000));
    EXPECT_FLOAT_EQ(entry.position(15000), 0.0f);
    EXPECT_FLOAT_EQ(entry.position(74999), 59999.0f / 60000.0f);
    EXPECT_FALSE(entry.isActive(75000));
    EXPECT_FLOAT_EQ(entry.position(80000), 1.0f);
}

TEST_F(DemoTimeline, FixedStepsWithCappedBacklog)
{
    ProbeScene* summer = add("summer");
    demo->addTimelineEntry("summer", 15000, 75000, 4000);
    demo->start();

    frameAt(14000); // inactive: no steps, timer untouched
    EXPECT_EQ(summer->updates, 0);

    // Steps are 10 ms and run while more than 10 ms are waiting: 300 ms give 29 steps and leave
    // 10. The position follows the timer, not the steps: 15010 - 15000 = 10 of 60000 ms.
    frameAt(15010); // first active frame: the backlog clamps at 300 ms, leaving 29 steps
    EXPECT_EQ(summer->updates, 29);
    EXPECT_FLOAT_EQ(summer->getPosition(), 10.0f / 60000.0f);

    summer->updates = 0;
    frameAt(15027); // 10 + 17 = 27 ms: two steps, 7 kept
    EXPECT_EQ(summer->updates, 2);

    summer->updates = 0;
    // The 7 ms kept plus 3 new ones make 10, which is not more than one step.
    frameAt(15030); // exactly one step left is kept for later
    EXPECT_EQ(summer->updates, 0);

    summer->updates = 0;
    // The sum is 16030, so the timer jumps 1000 ms ahead and then 1000 ms back. Each jump fills
    // the backlog to its 300 ms cap and gives 29 steps.
    frameAt(14030 + 1000 - 1000 + 2000); // a backward seek counts as elapsed time too
    frameAt(15030);
    EXPECT_EQ(summer->updates, 29 + 29);
}

TEST_F(DemoTimeline, PausedKeepsDrawingButNotUpdating)
{
    ProbeScene* title = add("title");
    demo->addTimelineEntry("title", 0, 15000, 5000);
    demo->start();
    frameAt(1000);
    const int before = title->updates;
    demo->togglePause();
    EXPECT_FALSE(demo->isRunning());
    // 2000 is still inside the entry, so the unchanged count comes from the pause and not from the
    // entry ending.
    frameAt(2000);
    EXPECT_EQ(title->updates, before);
    journal.clear();
    demo->draw();
    EXPECT_EQ(journal, (std::vector<std::string>{"title.draw"}));
    demo->togglePause();
    EXPECT_TRUE(demo->isRunning());
}

TEST_F(DemoTimeline, DrawOrderByLayerThenTimelineOrder)
{
    add("a");
    add("b");
    add("c");
    demo->addTimelineEntry("c", 0, 100, 7);
    demo->addTimelineEntry("b", 0, 100, 3);
    demo->addTimelineEntry("a", 0, 100, 7);
    demo->addTimelineEntry("b", 50, 100, 1); // a scene with two active entries draws twice
    // At 60 all four entries are active, with layers 7, 3, 7 and 1. They draw as 1, 3, 7, 7; the
    // tie goes to "c" because its entry was made first, although scene "a" was added before it.
    System::instance().timer().set(60);
    demo->draw();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.draw", "b.draw", "c.draw", "a.draw"}));
}

TEST_F(DemoTimeline, InitAndDeinitInNameOrder)
{
    for (const char* name : {"title", "zived", "summer", "yore"})
        add(name);
    journal.clear();
    demo->deinitScenes();
    demo->initScenes();
    // The names were added out of alphabetical order, so the sorted result cannot come from the
    // order of adding. All scenes are shut down before the first is initialised.
    EXPECT_EQ(journal, (std::vector<std::string>{"summer.deinit", "title.deinit", "yore.deinit", "zived.deinit",
                                                 "summer.init", "title.init", "yore.init", "zived.init"}));
}

TEST_F(DemoTimeline, ReplacedSceneStaysValidForItsEntries)
{
    add("title");
    demo->addTimelineEntry("title", 0, 100, 1);
    add("title");
    System::instance().timer().set(10);
    demo->draw(); // the entry still points at the first scene, which must still exist
    EXPECT_EQ(journal, (std::vector<std::string>{"title.draw"}));
}

// A dialog that cannot be shown is a failed start, with its reason, not a user turning away.
TEST(DemoStartup, DialogNotShownFailsWithItsReason)
{
    System::instance().init();
    LogCapture capture;
    {
        // The inner block ends the demo's life before the log is read, since the quitting line is
        // expected as the last message.
        Demo demo("no-such-script.txt",
                  Demo::Startup{[] { return SetupChoice::notShown("no display (DISPLAY is not set)"); }, false, false});
        EXPECT_FALSE(demo.isReady());
        EXPECT_TRUE(demo.startupFailed());
    }
    const auto messages = capture.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "setup dialog could not be shown: no display (DISPLAY is not set)");
    EXPECT_EQ(messages.back(), "demo quitting..");
}

TEST(DemoStartup, TurnedAwayIsNotReadyAndLogsQuitting)
{
    System::instance().init();
    LogCapture capture;
    {
        Demo demo("no-such-script.txt", Demo::Startup{[] { return std::optional<WindowSetup>(); }, false, false});
        EXPECT_FALSE(demo.isReady());
        // An empty choice means the user turned away: the demo is not ready, yet this does not
        // count as a failed start.
        EXPECT_FALSE(demo.startupFailed());
    }
    EXPECT_EQ(capture.messages().back(), "demo quitting..");
}
