/*
 * Drives DemoTimer with a hand-moved millisecond clock and made-up music positions, so expected
 * times are exact and nothing waits or plays sound. A test builds the timer on the clock's source,
 * moves the clock, then calls tick() with the music's position and length and reads time(). Where
 * it matters, a LogCapture made before the ticks shows whether a correction was logged or made
 * silently.
 */
#include "audio/DemoTimer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using democore::DemoTimer;

namespace {

// The source captures this object's address, so the clock must outlive the timer and must not be
// moved or copied in its place.
struct FakeClock {
    int now = 5000;
    DemoTimer::TickSource source()
    {
        return [this] { return now; };
    }
};

} // namespace

TEST(DemoTimer, FollowsTickAndSnapsToMusicBeyond30ms)
{
    struct Case {
        int elapsed;
        int audioPos;
        int audioLength;
        int expected;
        bool logged;
    };
    // The end rule measures the clock's time, not the music's position: at 100 of 139 ms there are
    // 39 left and nothing is corrected; at 100 of 140 there are 40 and the timer snaps to 0.
    const Case cases[] = {
        {100, 130, 200000, 100, false},   // 30 ms apart: runs free
        {100, 131, 200000, 131, true},    // 31 ms apart: snaps to the music
        {100, 0, 139, 100, false},        // within the last 40 ms of the track: never corrected
        {100, 0, 90, 100, false},         // past the end: never corrected
        {100, 0, 140, 0, true},           // exactly 40 ms before the end is still corrected
    };
    for (const auto& c : cases) {
        FakeClock clock;
        DemoTimer timer(clock.source());
        timer.restart();
        clock.now += c.elapsed;
        LogCapture capture;
        timer.tick(c.audioPos, c.audioLength);
        EXPECT_EQ(timer.time(), c.expected) << c.audioPos << " / " << c.audioLength;
        EXPECT_EQ(capture.text().find("audio out of sync!") != std::string::npos, c.logged);
    }
}

TEST(DemoTimer, OutOfSyncLineFormat)
{
    FakeClock clock;
    DemoTimer timer(clock.source());
    timer.restart();
    clock.now += 1000;
    LogCapture capture;
    // The delta is music minus clock, 900 - 1000, so a negative one means the clock ran ahead.
    timer.tick(900, 200000);
    EXPECT_EQ(capture.messages().at(0), "audio out of sync! timer elapsed time = 1000 audio timer = 900 delta = -100");
}

TEST(DemoTimer, PauseKeepsTimeAndDoesNotJumpOnResume)
{
    FakeClock clock;
    DemoTimer timer(clock.source());
    timer.restart();
    clock.now += 500;
    timer.tick(500, 200000);
    timer.setPaused(true);
    clock.now += 3000;
    timer.tick(500, 200000);
    EXPECT_EQ(timer.time(), 500);
    timer.setPaused(false);
    clock.now += 20;
    timer.tick(520, 200000);
    EXPECT_EQ(timer.time(), 520);
}

TEST(DemoTimer, SeekAndSetClampAtZero)
{
    FakeClock clock;
    DemoTimer timer(clock.source());
    timer.set(1500);
    timer.seekBy(-1000);
    EXPECT_EQ(timer.time(), 500);
    timer.seekBy(-1000);
    EXPECT_EQ(timer.time(), 0);
    timer.set(-5);
    EXPECT_EQ(timer.time(), 0);
}

// The music is heard an output delay after play(): the clock waits for it instead of running
// ahead and being snapped back at the first check.
TEST(DemoTimer, WaitsForTheMusicAtTheStart)
{
    // elapsed counts from the previous step, not from restart().
    struct Step {
        int elapsed;
        int audioPos;
        int audioLength;
        int expected;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool logged;
    };
    // The first two cases bring clock and music 46 ms apart (48 against 2, 1331 against 1285),
    // which would log a resync if the timer were not waiting. The last expects 0 throughout, so
    // only the log tells holding from snapping.
    const Case cases[] = {
        {"silent for the output delay, then heard", {{16, 0, 200000, 0}, {16, 0, 200000, 0}, {16, 2, 200000, 2}, {16, 18, 200000, 18}}, false},
        {"a long first frame takes the music's position", {{1331, 1285, 200000, 1285}, {20, 1305, 200000, 1305}}, false},
        {"no track: runs free", {{100, 0, 0, 100}}, false},
        {"a sound server that takes the stream up 1.5 s late", {{600, 0, 200000, 0}, {900, 0, 200000, 0}, {20, 15, 200000, 15}}, false},
        {"music that never starts: the rule again after the wait",
         {{1500, 0, 200000, 0}, {1600, 0, 200000, 0}, {100, 0, 200000, 0}}, true},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        DemoTimer timer(clock.source());
        timer.restart();
        timer.waitForMusic();
        LogCapture capture;
        for (const auto& step : c.steps) {
            clock.now += step.elapsed;
            timer.tick(step.audioPos, step.audioLength);
            EXPECT_EQ(timer.time(), step.expected) << c.what;
        }
        EXPECT_EQ(capture.text().find("audio out of sync!") != std::string::npos, c.logged) << c.what;
    }
}

TEST(DemoTimer, SeekOrPauseEndsTheWait)
{
    for (const bool seek : {true, false}) {
        FakeClock clock;
        DemoTimer timer(clock.source());
        timer.restart();
        timer.waitForMusic();
        if (seek) {
            timer.seekBy(1000);
        } else {
            timer.setPaused(true);
            timer.setPaused(false);
        }
        clock.now += 20;
        // The 20 ms gap is within the 30 ms tolerance, so a free-running timer reads 1020 or 20;
        // one still waiting would take the music's 1000 or 0.
        timer.tick(seek ? 1000 : 0, 200000);
        EXPECT_EQ(timer.time(), seek ? 1020 : 20);
    }
}
