// The heard position against a simulated mixer on a fake device clock: the mixer renders a period
// whenever it gets to run (catching up after a stall, as OpenAL Soft's does), the demo reads once
// a frame, and the demo clock runs on the same fake host clock. No wall clock anywhere.
#include "audio/DemoTimer.h"
#include "audio/HeardPosition.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using democore::DemoTimer;
using democore::HeardPosition;

namespace {

constexpr std::int64_t Ms = 1'000'000;

// A device that mixes periods of 1024 frames at 44.1 kHz (23.2 ms) when its thread runs.
struct FakeMixer {
    static constexpr double PeriodMs = 1024.0 * 1000.0 / 44100.0;
    std::int64_t mixedNs = 0;   // the device clock: time mixed so far
    double trackMs = 0.0;       // the source's offset: where the track stands after the last mix
    bool sourcePlaying = false;
    std::int64_t latencyNs = 0;

    // The mixer thread runs at host time now: it renders every period that is due.
    void runAt(std::int64_t nowNs)
    {
        const auto period = static_cast<std::int64_t>(PeriodMs * Ms);
        while (mixedNs + period <= nowNs) {
            mixedNs += period;
            if (sourcePlaying)
                trackMs += PeriodMs;
        }
    }
    HeardPosition::Reading read(std::int64_t hostNs, bool withClock) const
    {
        HeardPosition::Reading r;
        r.hostNs = hostNs;
        r.offsetMs = trackMs;
        r.latencyNs = latencyNs;
        if (withClock)
            r.deviceNs = mixedNs;
        return r;
    }
};

// frames readings 16 ms apart; each must not be below the one before. The wobble, when set,
// makes the reported latency alternate between 28 and 52 ms. Returns the last position.
double playFrames(HeardPosition& heard, FakeMixer& mixer, std::int64_t& host, int frames, bool wobble = false)
{
    double last = heard.position();
    for (int frame = 0; frame < frames; ++frame) {
        host += 16 * Ms;
        mixer.runAt(host);
        if (wobble)
            mixer.latencyNs = (frame % 2 ? 52 : 28) * Ms;
        const double now = heard.update(mixer.read(host, true));
        EXPECT_GE(now, last) << "frame " << frame;
        last = now;
    }
    return last;
}

struct SyncRun {
    int resyncsAfterFirstSecond = 0;
    int backwardSteps = 0;
    int largestGapMs = 0; // |demo clock - heard position|
    int gapSpreadMs = 0;  // how much demo clock - heard position wanders
    int positionWentBack = 0;
};

// 20 s of frames every 16 ms; the mixer wakes every 5 ms but is starved from 5.0 s to 5.33 s
// and from 12 s to 12.6 s; the main loop itself is starved from 8 s to 8.25 s.
SyncRun simulate(bool withClock, bool mixerStalls, bool frameStalls)
{
    FakeMixer mixer;
    std::int64_t host = 1000 * Ms;
    mixer.mixedNs = host - 3 * Ms;
    int tick = static_cast<int>(host / Ms);
    DemoTimer timer([&tick] { return tick; });
    HeardPosition heard;

    LogCapture log;
    const auto inStall = [&](std::int64_t t) {
        const double s = static_cast<double>(t - 1000 * Ms) / 1e9;
        return mixerStalls && ((s >= 5.0 && s < 5.33) || (s >= 12.0 && s < 12.6));
    };
    // play(): the source starts at the next mix; the clock restarts at once.
    mixer.sourcePlaying = true;
    heard.start(0.0, mixer.read(host, withClock));
    tick = static_cast<int>(host / Ms);
    timer.restart();
    const std::int64_t start = host;

    SyncRun run;
    int lastTime = 0;
    double lastPosition = 0.0;
    std::size_t linesAtOneSecond = 0;
    bool pastFirstSecond = false;
    int lowGap = 1 << 30;
    int highGap = -(1 << 30);
    while (host < start + 20'000 * Ms) {
        // The mixer thread's chances until the next frame.
        const double s = static_cast<double>(host - start) / 1e9;
        std::int64_t next = host + 16 * Ms;
        if (frameStalls && s >= 8.0 && s < 8.016)
            next = host + 250 * Ms;
        for (std::int64_t t = host; t < next; t += 5 * Ms)
            if (!inStall(t))
                mixer.runAt(t);
        host = next;
        if (!inStall(host))
            mixer.runAt(host);

        const double position = heard.update(mixer.read(host, withClock));
        tick = static_cast<int>(host / Ms);
        timer.tick(static_cast<int>(position), 200000);
        if (position < lastPosition)
            ++run.positionWentBack;
        lastPosition = position;
        if (timer.time() < lastTime)
            ++run.backwardSteps;
        lastTime = timer.time();
        if (!pastFirstSecond && host - start >= 1000 * Ms) {
            pastFirstSecond = true;
            linesAtOneSecond = log.messages().size();
        }
        if (pastFirstSecond) {
            const int gap = timer.time() - static_cast<int>(position);
            run.largestGapMs = std::max(run.largestGapMs, std::abs(gap));
            lowGap = std::min(lowGap, gap);
            highGap = std::max(highGap, gap);
        }
    }
    run.gapSpreadMs = highGap - lowGap;
    run.resyncsAfterFirstSecond = static_cast<int>(log.messages().size() - linesAtOneSecond);
    return run;
}

} // namespace

TEST(HeardPosition, DemoClockNeverResyncsNorRunsBackWhileTheMixerOrTheLoopIsStarved)
{
    struct Case {
        const char* name;
        bool withClock;
        bool mixerStalls;
        bool frameStalls;
    };
    const Case cases[] = {
        {"device clock, quiet", true, false, false},
        {"device clock, mixer starved", true, true, false},
        {"device clock, mixer and loop starved", true, true, true},
        {"position only, mixer starved", false, true, false},
        {"position only, mixer and loop starved", false, true, true},
    };
    for (const auto& c : cases) {
        const SyncRun run = simulate(c.withClock, c.mixerStalls, c.frameStalls);
        EXPECT_EQ(run.resyncsAfterFirstSecond, 0) << c.name;
        EXPECT_EQ(run.backwardSteps, 0) << c.name;
        EXPECT_EQ(run.positionWentBack, 0) << c.name;
        EXPECT_LE(run.largestGapMs, 30) << c.name;
        EXPECT_LE(run.gapSpreadMs, 2) << c.name;
    }
}

TEST(HeardPosition, StartHoldsTheTargetUntilTheMixerMovesTheTrack)
{
    HeardPosition heard;
    FakeMixer mixer;
    std::int64_t host = 50 * Ms;
    mixer.runAt(host);
    mixer.trackMs = 5000.0;
    mixer.sourcePlaying = true;
    heard.start(5000.0, mixer.read(host, true));
    EXPECT_EQ(heard.position(), 5000.0) << "a seek moves the position at once";
    // Readings before the next mix show the track where it was put.
    EXPECT_EQ(heard.update(mixer.read(host + 2 * Ms, true)), 5000.0);
    host += 40 * Ms;
    mixer.runAt(host);
    const double moved = heard.update(mixer.read(host, true));
    EXPECT_GT(moved, 5000.0);
    EXPECT_LE(moved, 5000.0 + 40.0 + 0.5);

    // The first reading may come long after the start: the track has moved on by then.
    HeardPosition late;
    late.start(mixer.trackMs, mixer.read(host, true));
    const double from = mixer.trackMs;
    host += 700 * Ms;
    mixer.runAt(host);
    EXPECT_NEAR(late.update(mixer.read(host, true)), from + 700.0, FakeMixer::PeriodMs);
}

TEST(HeardPosition, PauseAndTheEndHoldExactlyAndResumeGoesOnFromThere)
{
    HeardPosition heard;
    FakeMixer mixer;
    std::int64_t host = 0;
    mixer.sourcePlaying = true;
    heard.start(0.0, mixer.read(host, true));
    playFrames(heard, mixer, host, 60);
    // Paused where the library stands; readings taken while paused change nothing.
    mixer.sourcePlaying = false;
    heard.hold(mixer.trackMs);
    const double paused = heard.position();
    host += 500 * Ms;
    mixer.runAt(host);
    EXPECT_EQ(heard.update(mixer.read(host, true)), paused);
    EXPECT_FALSE(heard.playing());

    // Resumed: it goes on from the paused place, never below it.
    mixer.sourcePlaying = true;
    heard.start(paused, mixer.read(host, true));
    const double last = playFrames(heard, mixer, host, 30);
    EXPECT_NEAR(last - paused, 30 * 16.0, FakeMixer::PeriodMs + 1.0);

    // The track ran out: its length, at once.
    heard.hold(123456.0);
    EXPECT_EQ(heard.position(), 123456.0);
}

TEST(HeardPosition, LatencyIsTakenOffAndAWobblingOneNeitherShakesNorLeadsIt)
{
    HeardPosition heard;
    FakeMixer mixer;
    std::int64_t host = 0;
    mixer.sourcePlaying = true;
    heard.start(0.0, mixer.read(host, true));
    // A reported latency that wobbles by a period around 40 ms.
    const double last = playFrames(heard, mixer, host, 200, true);
    // The truth is the host time since the start minus 40 ms, less the mixer's head start.
    EXPECT_NEAR(last, 200 * 16.0 - 40.0, FakeMixer::PeriodMs + 13.0);
}

TEST(HeardPosition, DeviceClockReadingsWhileLoadingTieTheClocksBeforeTheMusicStarts)
{
    HeardPosition heard;
    FakeMixer mixer;
    // The mixer thread wakes every 11 ms (OpenAL Soft's null device sleeps half a period), so
    // one reading may lag the device by up to 34 ms.
    std::int64_t wake = 0;
    const auto runUntil = [&](std::int64_t t) {
        for (; wake <= t; wake += 11 * Ms)
            mixer.runAt(wake);
    };
    // Five seconds of loading, the clock read every 37 ms.
    std::int64_t host = 0;
    for (int i = 0; i < 135; ++i) {
        host += 37 * Ms;
        runUntil(host);
        heard.tie(host, mixer.mixedNs, mixer.latencyNs);
    }
    mixer.sourcePlaying = true;
    const std::int64_t startedAt = mixer.mixedNs; // the next mix plays the track from here
    heard.start(0.0, mixer.read(host, true));
    // A first frame of nearly a second, then one reading.
    host += 900 * Ms;
    runUntil(host);
    const double position = heard.update(mixer.read(host, true));
    // Where the track truly is: device time since it started (the fake device clock is host time).
    EXPECT_NEAR(position, static_cast<double>(host - startedAt) / Ms, 2.0);
}

namespace {

// A sound server's stream as OpenAL Soft's PulseAudio output shows it: the moment the device opens
// the mixer fills the whole buffer (three periods) and the device clock stands there until the
// server takes the stream up, stallMs later; from then on the server plays it out at the host's
// rate and the mixer renders a period whenever one has been played. The latency it reports is the
// buffered time, but only once the server has sent timing data (measuredAfterMs after the stream
// starts); before that it reports about 1 ms. The track joins the mix when play() is called.
struct FakeServer {
    static constexpr double PeriodMs = 1024.0 * 1000.0 / 44100.0;
    static constexpr std::int64_t PeriodNs = static_cast<std::int64_t>(PeriodMs * Ms);
    std::int64_t openNs = 0;
    std::int64_t stallNs = 0;
    std::int64_t measuredAfterNs = 0;
    std::optional<std::int64_t> playMixedNs; // the device clock when the track joined the mix

    std::int64_t consumedNs(std::int64_t hostNs) const { return std::max<std::int64_t>(0, hostNs - openNs - stallNs); }
    std::int64_t mixedNs(std::int64_t hostNs) const { return 3 * PeriodNs + consumedNs(hostNs) / PeriodNs * PeriodNs; }
    std::int64_t reportedLatencyNs(std::int64_t hostNs) const
    {
        if (hostNs < openNs + stallNs + measuredAfterNs)
            return 1 * Ms;
        return mixedNs(hostNs) - consumedNs(hostNs);
    }
    HeardPosition::Reading read(std::int64_t hostNs) const
    {
        HeardPosition::Reading r;
        r.hostNs = hostNs;
        const std::int64_t mixed = mixedNs(hostNs);
        r.offsetMs = playMixedNs ? static_cast<double>(mixed - *playMixedNs) / Ms : 0.0;
        r.deviceNs = mixed;
        r.latencyClockNs = mixed;
        r.latencyNs = reportedLatencyNs(hostNs);
        return r;
    }
    // Where the listener is in the track.
    double heardMs(std::int64_t hostNs) const
    {
        return playMixedNs ? std::max(0.0, static_cast<double>(consumedNs(hostNs) - *playMixedNs) / Ms) : 0.0;
    }
};

} // namespace

TEST(HeardPosition, SoundServerStartsNeitherJumpNorResync)
{
    struct Case {
        int stallMs;        // from the device opening to the server taking the stream up
        int loadingMs;      // from the device opening to play()
        int measuredAfterMs; // from the stream's start to the first measured latency
    };
    const Case cases[] = {
        {0, 5000, 400},   {40, 5000, 400},  {300, 5000, 400}, {1500, 5000, 400},
        {300, 200, 400},  {1500, 200, 400}, {1500, 200, 3000}, {40, 100, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stall " + std::to_string(c.stallMs) + " ms, loading " + std::to_string(c.loadingMs) +
                     " ms, latency measured after " + std::to_string(c.measuredAfterMs) + " ms");
        FakeServer server;
        server.openNs = 1000 * Ms;
        server.stallNs = c.stallMs * Ms;
        server.measuredAfterNs = c.measuredAfterMs * Ms;
        HeardPosition heard;
        heard.setPeriodNs(FakeServer::PeriodNs);
        std::int64_t host = server.openNs;
        for (; host < server.openNs + c.loadingMs * Ms; host += 37 * Ms) {
            const auto r = server.read(host);
            heard.tie(host, *r.deviceNs, r.latencyNs);
        }
        int tick = static_cast<int>(host / Ms);
        DemoTimer timer([&tick] { return tick; });
        LogCapture log;
        server.playMixedNs = server.mixedNs(host);
        heard.start(0.0, server.read(host));
        timer.restart();
        timer.waitForMusic();

        const std::int64_t start = host;
        int lastTime = 0;
        std::int64_t lastHost = host;
        int largestJump = 0;
        int lateResyncs = 0;
        std::size_t lines = 0;
        double lastGap = 0.0;
        while (host < start + 20'000 * Ms) {
            host += 16 * Ms;
            tick = static_cast<int>(host / Ms);
            const double position = heard.update(server.read(host));
            timer.tick(static_cast<int>(position), 200000);
            largestJump = std::max(largestJump, timer.time() - lastTime - static_cast<int>((host - lastHost) / Ms));
            for (; lines < log.messages().size(); ++lines)
                lateResyncs += timer.time() > 1000;
            lastTime = timer.time();
            lastHost = host;
            lastGap = position - server.heardMs(host);
        }
        EXPECT_EQ(lateResyncs, 0);
        EXPECT_LE(largestJump, 30);
        // Once measured, the answer is what the listener hears, within a period.
        EXPECT_LE(std::abs(lastGap), FakeServer::PeriodMs);
    }
}

TEST(HeardPosition, SeekOfAPlayingTrackIsCarriedThroughTheOutputsLatency)
{
    // The null device's latency: two periods and a little, constant. Without the carry the heard
    // position would stand still for it after every seek while the clock runs on.
    FakeMixer mixer;
    mixer.latencyNs = 47 * Ms;
    std::int64_t host = 1000 * Ms;
    mixer.mixedNs = host - 3 * Ms;
    int tick = static_cast<int>(host / Ms);
    DemoTimer timer([&tick] { return tick; });
    HeardPosition heard;
    heard.setPeriodNs(static_cast<std::int64_t>(FakeMixer::PeriodMs * Ms));
    mixer.sourcePlaying = true;
    heard.start(0.0, mixer.read(host, true));
    timer.restart();
    timer.waitForMusic();
    double last = 0.0;
    int gapBefore = 0;
    for (int frame = 0; frame < 600; ++frame) {
        host += 16 * Ms;
        mixer.runAt(host);
        const bool seek = frame % 100 == 50;
        if (seek) {
            // Right arrow: the track and the clock a second on; the track goes the output's
            // latency further, as the stream puts it.
            const double target = std::floor(heard.position()) + 1000.0;
            mixer.trackMs = target + heard.latencyMs(mixer.read(host, true));
            heard.start(target, mixer.read(host, true), true);
            timer.seekBy(1000);
            last = target;
        }
        tick = static_cast<int>(host / Ms);
        const double position = heard.update(mixer.read(host, true));
        EXPECT_GE(position, last) << "frame " << frame;
        last = position;
        timer.tick(static_cast<int>(position), 200000);
        const int gap = timer.time() - static_cast<int>(position);
        if (frame % 100 == 49)
            gapBefore = gap;
        // Each frame after a seek until the library has shown the new place, and after.
        if (frame % 100 >= 50 && frame % 100 < 60) {
            EXPECT_LE(std::abs(gap - gapBefore), FakeMixer::PeriodMs) << "frame " << frame;
        }
    }
}
