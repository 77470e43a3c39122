// The timeline model: beat grid, events and trigger ticks over a span, and what counts as off the beat.
#include "sync/SyncTimeline.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

// Loads the shared SyncManager with a 120 BPM grid, three events and four triggers, then builds
// timelines from it and checks their beats, ramps and ticks. The manager is a singleton, so it is
// cleared before and after each test to keep entries from leaking into the next. The last test
// swaps the fixture's tempo for unusable ones.
class SyncTimelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& sync = SyncManager::instance();
        sync.clear();
        Bpm music;
        music.setBpm(120.0f); // a beat every 500 ms
        sync.addBpm("music", music);
        sync.addEvent("onbeat", Event(1000, 2000));
        sync.addEvent("late", Event(1030, 470));
        sync.addEvent("outside", Event(9000, 100));
        TriggerSystem hits;
        hits.add(500, 100);
        hits.add(1510, 100);
        hits.add(1520, 100);
        hits.add(9000, 100);
        sync.addTriggers("hits", hits);
    }
    void TearDown() override { SyncManager::instance().clear(); }
};

TEST_F(SyncTimelineTest, GridEventsAndTicksInsideTheSpan)
{
    const auto timeline = SyncTimeline::build(SyncManager::instance(), {{"a", 0, 2000, 1}}, 0, 4000);
    ASSERT_TRUE(timeline.hasGrid());
    EXPECT_EQ(timeline.gridName(), "music");
    // Both ends of the span count: 0, 500, ... 4000 makes nine beats.
    ASSERT_EQ(timeline.beats().size(), 9u);
    EXPECT_EQ(timeline.beats()[3].time, 1500);
    EXPECT_TRUE(timeline.beats()[4].barStart);
    EXPECT_FALSE(timeline.beats()[5].barStart);

    ASSERT_EQ(timeline.ramps().size(), 2u); // "outside" starts after the span
    EXPECT_EQ(timeline.ramps()[1].name, "onbeat");
    EXPECT_EQ(timeline.ramps()[1].end, 3000);
    EXPECT_FALSE(timeline.ramps()[1].offBeat);
    // Ramps are not in start order: "late" (1030) precedes "onbeat" (1000). It ends on a beat,
    // 1030 + 470 = 1500, so the flag follows the start.
    EXPECT_EQ(timeline.ramps()[0].name, "late");
    EXPECT_TRUE(timeline.ramps()[0].offBeat);

    ASSERT_EQ(timeline.tickLists().size(), 1u);
    const auto& ticks = timeline.tickLists()[0].ticks;
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_FALSE(ticks[0].offBeat);
    EXPECT_FALSE(ticks[1].offBeat); // 10 ms off is within a frame
    EXPECT_TRUE(ticks[2].offBeat);  // 20 ms off is not

    // Left edge plus the time's share of the width: 10 + 1000 / 4000 * 400 = 110.
    EXPECT_DOUBLE_EQ(timeline.x(1000, 10, 400), 110.0);
    EXPECT_DOUBLE_EQ(timeline.beatOffset(1030), 30.0);   // late
    EXPECT_DOUBLE_EQ(timeline.beatOffset(1480), -20.0);  // early
}

TEST_F(SyncTimelineTest, SpanNotStartingAtZeroCountsBeatsFromZero)
{
    const auto timeline = SyncTimeline::build(SyncManager::instance(), {}, 1200, 2100);
    ASSERT_EQ(timeline.beats().size(), 2u);
    EXPECT_EQ(timeline.beats()[0].time, 1500);
    EXPECT_EQ(timeline.beats()[0].number, 3);
    EXPECT_TRUE(timeline.beats()[1].barStart);
}

TEST_F(SyncTimelineTest, HostileOrMissingBpmLeavesNoGrid)
{
    struct Case {
        const char* what;
        float bpm;
    };
    for (const Case& c : {Case{"zero", 0.0f}, Case{"negative", -5.0f}, Case{"huge", 1e9f}}) {
        SCOPED_TRACE(c.what);
        SyncManager::instance().clear();
        Bpm fast;
        fast.setBpm(c.bpm);
        SyncManager::instance().addBpm("music", fast);
        // At 1e9 BPM beats would lie 0.00006 ms apart, over three billion in this span, so the
        // list must stay empty.
        const auto timeline = SyncTimeline::build(SyncManager::instance(), {}, 0, 199000);
        EXPECT_TRUE(timeline.beats().empty());
        if (c.bpm <= 0.0f) {
            EXPECT_FALSE(timeline.hasGrid());
            // Without a grid nothing is off the beat; at 120 BPM, 1234 would be 234 ms late.
            EXPECT_FALSE(timeline.isOffBeat(1234));
        }
    }
}

} // namespace
