// Synchronisation data against the frame's sync clock: trigger pulses and counts, events, beat counters.
#include "sync/SyncManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace democore;

namespace {

// Moves the one clock that lists, events and beat counters all read, including local ones never
// added to the manager.
void setTime(int ms)
{
    SyncManager::instance().clock().set(ms);
}

// The manager, its clock and the highest beat outlive a single test, so they are put back on both
// sides of each one.
class SyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SyncManager::instance().clear();
        // The highest beat belongs to the class, not to a counter. Left at 5 by one test, it would
        // keep beats 1 to 5 of the next from counting as new.
        Bpm::resetLastBeat();
        setTime(0);
    }
    // The same reset serves afterwards, so later tests in the process, with this fixture or
    // without, find nothing left over.
    void TearDown() override { SetUp(); }
};

// Each trigger jumps to 1 at its time and falls in a straight line to 0 over its length, and the
// sum is capped at 1. At 1250 the trigger from 1000 gives 250/500 = 0.5 and the one from 1200
// gives 450/500 = 0.9, so 1.4 is cut to 1. At 1499 they give 0.002 + 0.402 = 0.404.
TEST_F(SyncTest, PulseAddsOverlappingSawtoothsUpToOne)
{
    TriggerSystem list;
    // The later trigger goes in first, so the pulse is also shown not to depend on the order of
    // adding.
    list.add(1200, 500);
    list.add(1000, 500);
    list.add(1100, 0);  // no length, no pulse
    struct Case {
        int t;
        float pulse;
    };
    const std::vector<Case> cases = {
        {0, 0.0f},     {999, 0.0f},   {1000, 1.0f},   {1100, 0.8f}, {1199, 0.602f},
        {1250, 1.0f},  {1499, 0.404f}, {1500, 0.4f},  {1600, 0.2f}, {1699, 0.002f},
        {1700, 0.0f},  {5000, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        setTime(c.t);
        EXPECT_NEAR(list.getPulse(), c.pulse, 1e-5f);
    }
}

// A trigger has passed from its own millisecond on, whatever its length: at 999 none has, at 1000
// both triggers of that time have.
TEST_F(SyncTest, PassedCountFollowsTimeOrderWhateverTheAddingOrder)
{
    TriggerSystem list;
    list.add(2000, 10);
    list.add(1000, 30);
    list.add(1500, 10);
    list.add(1000, 20);
    // Equal times keep the order they were added in.
    EXPECT_EQ(list.triggers(), (std::vector<Trigger>{{1000, 30}, {1000, 20}, {1500, 10}, {2000, 10}}));
    struct Case {
        int t;
        int passed;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {999, 0}, {1000, 2}, {1499, 2}, {1500, 3}, {1999, 3}, {2000, 4}, {90000, 4}}) {
        SCOPED_TRACE(c.t);
        setTime(c.t);
        EXPECT_EQ(list.getPassedCount(), c.passed);
    }
    // An empty list answers zero to both questions, at a time when a list with triggers could
    // already have passed some.
    setTime(1000);
    EXPECT_EQ(TriggerSystem().getPassedCount(), 0);
    EXPECT_EQ(TriggerSystem().getPulse(), 0.0f);
}

// Indexes follow time order, not adding order: index 1 is the trigger at 300 although it was added
// first.
TEST_F(SyncTest, GetTriggerOutOfRangeLogsAndLeavesTheOutputs)
{
    TriggerSystem list;
    list.add(300, 40);
    list.add(100, 20);
    int time = -1;
    int length = -1;
    EXPECT_TRUE(list.getTrigger(1, time, length));
    EXPECT_EQ(time, 300);
    EXPECT_EQ(length, 40);

    LogCapture log;
    // Back to -1, a value neither trigger holds, so that a refused call writing to its outputs
    // would show.
    time = length = -1;
    EXPECT_FALSE(list.getTrigger(-1, time, length));
    EXPECT_FALSE(list.getTrigger(2, time, length));
    EXPECT_EQ(time, -1);
    EXPECT_EQ(length, -1);
    // A negative index and one past the end are logged with different texts; index 2 is the first
    // that fails in a list of two.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "trying to get trigger that has the index -1",
                                  "trying to get trigger 2 from the system that has only 2 triggers",
                              }));
}

// The value is the time since the start over the length, held between 0 and 1: Event(5000, 2000)
// at 6999 gives 1999/2000 = 0.9995. Both ends are inclusive, so the event has started at exactly
// 5000 and ended at exactly 7000.
TEST_F(SyncTest, EventRampsAndTests)
{
    struct Case {
        Event event;
        int t;
        float value;
        bool started;
        bool ended;
    };
    // In the last case time plus length exceeds INT_MAX. A sum that wrapped to a negative number
    // would make the event look finished, which the expected false for ended rules out.
    const std::vector<Case> cases = {
        {Event(5000, 2000), 0, 0.0f, false, false},
        {Event(5000, 2000), 4999, 0.0f, false, false},
        {Event(5000, 2000), 5000, 0.0f, true, false},
        {Event(5000, 2000), 6000, 0.5f, true, false},
        {Event(5000, 2000), 6999, 0.9995f, true, false},
        {Event(5000, 2000), 7000, 1.0f, true, true},
        {Event(5000, 2000), 90000, 1.0f, true, true},
        // Zero length: a step at its time.
        {Event(5000, 0), 4999, 0.0f, false, false},
        {Event(5000, 0), 5000, 1.0f, true, true},
        // Unset: already over at time 0.
        {Event(), 0, 1.0f, true, true},
        // An end past the int range must not wrap around.
        {Event(INT_MAX - 1000, INT_MAX), INT_MAX - 500, static_cast<float>(500.0 / INT_MAX), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.event.getTime()) + "+" + std::to_string(c.event.getLength()) + " at " +
                     std::to_string(c.t));
        setTime(c.t);
        EXPECT_NEAR(c.event.getValue(), c.value, 1e-6f);
        EXPECT_EQ(c.event.hasStarted(), c.started);
        EXPECT_EQ(c.event.hasEnded(), c.ended);
    }
}

TEST_F(SyncTest, EventIsReadAfreshAtEveryQuery)
{
    SyncManager::instance().addEvent("fade", Event(1000, 1000));
    Event* fade = SyncManager::instance().getEvent("fade");
    // ASSERT leaves the test at once, so the lines below never dereference a null pointer.
    ASSERT_NE(fade, nullptr);
    setTime(1500);
    // Exact equality is fine here, since 500/1000 is 0.5, which a float holds without rounding.
    EXPECT_EQ(fade->getValue(), 0.5f);
    setTime(500);  // seeking backwards
    EXPECT_EQ(fade->getValue(), 0.0f);
    EXPECT_FALSE(fade->hasStarted());
}

// The beat is the number of whole 500 ms steps, and the fraction falls from 1 to 0 within each: at
// 1400 that is beat 2 and 1 - 400/500 = 0.2. A beat is new only when it passes the highest seen so
// far, so going back to beat 1 and then on to 3 reports nothing until beat 4.
TEST_F(SyncTest, BeatCounterSteps)
{
    struct Step {
        int t;
        int beat;
        bool newBeat;
        float fraction;
    };
    // 120 bpm: a beat every 500 ms. The clock also moves backwards.
    const std::vector<Step> steps = {
        {0, 0, false, 1.0f},    {1250, 2, true, 0.5f},  {1400, 2, false, 0.2f}, {1500, 3, true, 1.0f},
        {1500, 3, false, 1.0f}, {1750, 3, false, 0.5f}, {500, 1, false, 1.0f},  {1600, 3, false, 0.8f},
        {2000, 4, true, 1.0f},
    };
    Bpm bpm;
    bpm.setBpm(120.0f);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.t);
        // The clock has to move before update(), which works out the beat for the time it finds.
        setTime(s.t);
        bpm.update();
        EXPECT_EQ(bpm.getBeat(), s.beat);
        EXPECT_EQ(bpm.isNewBeat(), s.newBeat);
        EXPECT_NEAR(bpm.getFraction(), s.fraction, 1e-4f);
    }
    // The highest beat is shared: a fresh counter (as after a reload) must pass it first.
    Bpm reloaded;
    // The clock still stands at 2000, so this counter arrives at beat 4, which the first one has
    // already reported. At 2500 it reaches beat 5 and counts as new.
    reloaded.setBpm(120.0f);
    reloaded.update();
    EXPECT_EQ(reloaded.getBeat(), 4);
    EXPECT_FALSE(reloaded.isNewBeat());
    setTime(2500);
    reloaded.update();
    EXPECT_TRUE(reloaded.isNewBeat());
    EXPECT_EQ(Bpm::lastBeat(), 5);
}

// At the largest clock value a tempo of 3.0e38 asks for far more beats than an int can hold, and a
// tempo of zero has no beat length at all. The beat must stay within two thousand million either
// way, which still fits an int.
TEST_F(SyncTest, BeatCounterSurvivesWildTempos)
{
    setTime(INT_MAX);
    for (float tempo : {0.0f, -120.0f, 3.0e38f, -3.0e38f}) {
        SCOPED_TRACE(tempo);
        Bpm bpm;
        bpm.setBpm(tempo);
        bpm.update();
        EXPECT_LE(bpm.getBeat(), 2000000000);
        EXPECT_GE(bpm.getBeat(), -2000000000);
    }
}

TEST_F(SyncTest, ManagerLooksUpReplacesAndClears)
{
    SyncManager& sync = SyncManager::instance();
    LogCapture log;
    // All three lookups answer null for an unknown name, but the one for a tempo does so silently:
    // only the other two appear in the log.
    EXPECT_EQ(sync.getBpm("tempo"), nullptr);
    EXPECT_EQ(sync.getTriggers("hits"), nullptr);
    EXPECT_EQ(sync.getEvent("fade"), nullptr);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Cannot find triggers hits!", "Cannot find event fade!"}));

    TriggerSystem first;
    first.add(10, 10);
    sync.addTriggers("hits", first);
    // Adding under a name already in use replaces the list rather than joining the two, so the
    // trigger in first is gone.
    sync.addTriggers("hits", TriggerSystem());
    EXPECT_EQ(sync.getTriggers("hits")->count(), 0);

    Bpm slow;
    slow.setBpm(60.0f);
    Bpm fast;
    fast.setBpm(240.0f);
    // "slow" is added first on purpose for the check below: it shows that updateBpms goes by name
    // and not by order of adding.
    sync.addBpm("slow", slow);
    sync.addBpm("fast", fast);
    setTime(1000);
    sync.updateBpms();
    EXPECT_EQ(sync.getBpm("slow")->getBeat(), 1);
    EXPECT_EQ(sync.getBpm("fast")->getBeat(), 4);
    // Name order: "fast" reaches beat 4 first, so "slow" at beat 1 is no new beat.
    EXPECT_TRUE(sync.getBpm("fast")->isNewBeat());
    EXPECT_FALSE(sync.getBpm("slow")->isNewBeat());

    sync.addEvent("fade", Event(1, 2));
    sync.clear();
    EXPECT_TRUE(sync.bpms().empty());
    EXPECT_TRUE(sync.triggerLists().empty());
    EXPECT_TRUE(sync.events().empty());
}

// The edits keep the list sorted: insert after equal times, insertAt only where order holds,
// replace in place while it fits and moved otherwise, and nothing for an index out of range.
TEST(TriggerEdits, KeepTheListSorted)
{
    using List = std::vector<Trigger>;
    // Each edit answers whether the call returned what it should, so positions, successes and
    // refusals all fit one bool; after is the list expected then, unchanged for a refusal.
    struct Case {
        const char* what;
        std::function<bool(TriggerSystem&)> edit;
        List after;
    };
    // An index returned by replace counts in the finished list: moving entry 0 to time 250 first
    // closes the gap, so it lands at 2, behind both entries at 200.
    const std::vector<Case> cases = {
        {"insert after equal times", [](TriggerSystem& t) { return t.insert({200, 9}) == 3; },
         {{100, 1}, {200, 2}, {200, 3}, {200, 9}, {300, 4}}},
        {"insertAt among equal times", [](TriggerSystem& t) { return t.insertAt(1, {200, 9}); },
         {{100, 1}, {200, 9}, {200, 2}, {200, 3}, {300, 4}}},
        {"insertAt out of order refused", [](TriggerSystem& t) { return !t.insertAt(0, {200, 9}); },
         {{100, 1}, {200, 2}, {200, 3}, {300, 4}}},
        {"insertAt past the end refused", [](TriggerSystem& t) { return !t.insertAt(5, {400, 9}); },
         {{100, 1}, {200, 2}, {200, 3}, {300, 4}}},
        {"insertAt the end", [](TriggerSystem& t) { return t.insertAt(4, {300, 9}); },
         {{100, 1}, {200, 2}, {200, 3}, {300, 4}, {300, 9}}},
        {"remove", [](TriggerSystem& t) { return t.remove(1); }, {{100, 1}, {200, 3}, {300, 4}}},
        {"remove out of range", [](TriggerSystem& t) { return !t.remove(4) && !t.remove(-1); },
         {{100, 1}, {200, 2}, {200, 3}, {300, 4}}},
        {"replace in place", [](TriggerSystem& t) { return t.replace(2, {250, 7}) == 2; },
         {{100, 1}, {200, 2}, {250, 7}, {300, 4}}},
        {"replace moves later", [](TriggerSystem& t) { return t.replace(0, {250, 7}) == 2; },
         {{200, 2}, {200, 3}, {250, 7}, {300, 4}}},
        {"replace moves earlier", [](TriggerSystem& t) { return t.replace(3, {50, 7}) == 0; },
         {{50, 7}, {100, 1}, {200, 2}, {200, 3}}},
        {"replace out of range", [](TriggerSystem& t) { return t.replace(4, {1, 1}) == -1; },
         {{100, 1}, {200, 2}, {200, 3}, {300, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriggerSystem triggers;
        // A fresh list for each case, added unsorted. It settles as {100, 1}, {200, 2}, {200, 3},
        // {300, 4}, and the lengths tell the two entries at 200 apart.
        triggers.addAll({{300, 4}, {200, 2}, {100, 1}, {200, 3}});
        EXPECT_TRUE(c.edit(triggers));
        EXPECT_EQ(triggers.triggers(), c.after);
    }
}

// Every change moves the revision, so a view redraws; a refused edit leaves it and the data.
TEST(SyncEdits, ChangeWhatIsThereAndMoveTheRevision)
{
    // A manager of its own rather than the shared instance, so no fixture is needed to reset it.
    SyncManager sync;
    TriggerSystem hits;
    hits.addAll({{100, 1}, {200, 2}});
    sync.addTriggers("hits", hits);
    sync.addEvent("fade", Event(5, 6));
    Bpm tempo;
    sync.addBpm("tempo", tempo);
    LogCapture quiet;
    // The cases share one manager and run in order, each building on the last. After the insert
    // and the move, hits holds {200, 2}, {300, 3}, {400, 1}; a trigger at 500 may not stand at
    // index 0, so that move is refused, and the removal leaves the two entries checked at the end.
    const struct {
        const char* what;
        std::function<bool()> edit;
        bool changes;
    } cases[] = {
        {"event time", [&] { return sync.setEventTime("fade", 50); }, true},
        {"event length", [&] { return sync.setEventLength("fade", 60); }, true},
        {"bpm", [&] { return sync.setBpm("tempo", 130.0f); }, true},
        {"bpm offset", [&] { return sync.setBpmOffset("tempo", 12); }, true},
        {"insert trigger", [&] { return sync.insertTrigger("hits", 2, {300, 3}); }, true},
        {"move trigger", [&] { return sync.moveTrigger("hits", 0, 2, {400, 1}); }, true},
        {"move trigger out of order", [&] { return sync.moveTrigger("hits", 0, 0, {500, 1}); }, false},
        {"remove trigger", [&] { return sync.removeTrigger("hits", 0); }, true},
        {"missing event", [&] { return sync.setEventTime("none", 1); }, false},
        {"missing list", [&] { return sync.removeTrigger("none", 0); }, false},
        {"index out of range", [&] { return sync.removeTrigger("hits", 9); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The revision is compared only for being different, so an edit may move it by any amount.
        const auto before = sync.revision();
        EXPECT_EQ(c.edit(), c.changes);
        EXPECT_EQ(sync.revision() != before, c.changes);
    }
    EXPECT_EQ(sync.events().at("fade").getTime(), 50);
    EXPECT_EQ(sync.events().at("fade").getLength(), 60);
    EXPECT_EQ(sync.bpms().at("tempo").bpm(), 130.0f);
    EXPECT_EQ(sync.bpms().at("tempo").offset(), 12);
    EXPECT_EQ(sync.triggerLists().at("hits").triggers(), (std::vector<Trigger>{{300, 3}, {400, 1}}));
    // Refused edits log nothing, unlike getEvent and getTriggers on an unknown name.
    EXPECT_TRUE(quiet.messages().empty());
    // Clearing counts as a change too, so a view that watches the revision notices the data has
    // gone.
    const auto before = sync.revision();
    sync.clear();
    EXPECT_NE(sync.revision(), before);
}

} // namespace
