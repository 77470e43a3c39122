/*
 * Checks a timer that counts on a tick source and is pulled to the music's position when the two
 * drift apart. A fake clock, moved by hand, stands in for the tick source. Each check moves the
 * clock, passes the audio position to tick() where the music matters, and then reads time().
 */
#include "audio/DemoTimer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using democore::DemoTimer;

namespace {

struct FakeClock {
    // Starts away from zero, so time() must count from restart(): 5100 on this clock reads as 100.
    int now = 5000;
    DemoTimer::TickSource source()
    {
        // The source captures this, so the clock must outlive the timer and stay where it is.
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
    // The distance to the end is measured from the timer, not from the audio position: at 100
    // elapsed, a length of 139 leaves 39 ms and blocks the correction, while 140 leaves 40 and
    // allows it.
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
    timer.tick(900, 200000);
    // Delta is audio minus timer: 900 - 1000 = -100.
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
    // The second step back would reach 500 - 1000 = -500 and stops at 0, as does setting -5.
    timer.set(1500);
    timer.seekBy(-1000);
    EXPECT_EQ(timer.time(), 500);
    timer.seekBy(-1000);
    EXPECT_EQ(timer.time(), 0);
    timer.set(-5);
    EXPECT_EQ(timer.time(), 0);
}
