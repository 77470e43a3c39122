// Safe cue reads: a defined event or trigger list answers at the frame's time; a missing one
// logs the look-up's line and reads as never started.
#include "sync/SyncManager.h"
#include "scenes/kit/SyncCues.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

// Reads event and trigger cues at one fixed time, first defined ones and then missing ones. The
// fixture rebuilds the shared SyncManager before each test and clears it afterwards, so the cues
// and the clock are the same for both.
class SyncCuesTest : public testing::Test {
protected:
    void SetUp() override
    {
        SyncManager& sync = SyncManager::instance();
        sync.clear();
        sync.addEvent("fade", Event(1000, 1000));
        TriggerSystem list;
        list.add(1000, 500);
        list.add(2000, 500);
        sync.addTriggers("cuts", list);
        // At 1250 ms the event is 250 of 1000 ms in, 0.25; the first cut is half over, so its
        // pulse is 0.5, and the second has not come.
        sync.clock().set(1250);
    }
    void TearDown() override { SyncManager::instance().clear(); }
};

TEST_F(SyncCuesTest, DefinedCuesAnswerAtTheFramesTime)
{
    LogCapture log;
    EXPECT_FLOAT_EQ(SyncCues::value("fade"), 0.25f);
    EXPECT_TRUE(SyncCues::started("fade"));
    EXPECT_EQ(SyncCues::passed("cuts"), 1);
    EXPECT_FLOAT_EQ(SyncCues::pulse("cuts"), 0.5f);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(SyncCuesTest, MissingCuesAreLoggedAndReadAsNeverStarted)
{
    LogCapture log;
    EXPECT_EQ(SyncCues::value("nope"), 0.0f);
    EXPECT_FALSE(SyncCues::started("nope"));
    EXPECT_EQ(SyncCues::passed("none"), 0);
    EXPECT_EQ(SyncCues::pulse("none"), 0.0f);
    // Each read logs its own line, in call order, so a repeated miss is reported again.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Cannot find event nope!", "Cannot find event nope!",
                                                        "Cannot find triggers none!", "Cannot find triggers none!"}));
}

} // namespace
