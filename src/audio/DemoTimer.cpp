/*
 * Keeps demo time by adding up tick-source differences, and sets it to the music position when the
 * two drift apart. tick() drives this; waitForMusic() holds it back, and restart(), setPaused(),
 * seekBy() and set() end that wait.
 */
#include "audio/DemoTimer.h"

#include "core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace democore {

DemoTimer::DemoTimer(TickSource source)
    : source_(source ? std::move(source) : TickSource(&DemoTimer::platformTick))
{
    lastTick_ = startTick_ = source_();
}

int DemoTimer::platformTick()
{
    using namespace std::chrono;
    static const auto origin = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

void DemoTimer::restart()
{
    startTick_ = lastTick_ = source_();
    paused_ = false;
    waiting_ = false;
    time_ = 0;
}

void DemoTimer::waitForMusic()
{
    waiting_ = true;
    waitStart_ = source_();
}

void DemoTimer::tick(int audioPos, int audioLength)
{
    const int now = source_();
    const int elapsed = now - lastTick_;
    // Stored even while paused or waiting, so that stretch is not added in one jump on resuming.
    lastTick_ = now;
    if (paused_)
        return;
    if (waiting_) {
        if (audioPos <= 0 && audioLength > 0 && now - waitStart_ < MaxMusicWaitMs)
            return;
        waiting_ = false;
        if (audioPos > 0 && audioPos < audioLength) {
            time_ = audioPos;
            return;
        }
    }
    // With the music at 1000 of 60000 ms, a time of 1020 stands and 1050 goes back to 1000. An
    // audioLength of 0 puts the bound at -40, so the clock runs free.
    time_ += elapsed;
    // Near the end of the track the music position stops being a good reference.
    if (std::abs(time_ - audioPos) > 30 && time_ <= audioLength - 40) {
        Log::stamp() << "audio out of sync! timer elapsed time = " << std::flush;
        Log::stream() << time_ << " audio timer = " << audioPos << " delta = " << (audioPos - time_) << "\n" << std::flush;
        time_ = audioPos;
    }
}

void DemoTimer::setPaused(bool paused)
{
    paused_ = paused;
    waiting_ = false;
}

void DemoTimer::seekBy(int delta)
{
    waiting_ = false;
    time_ = std::max(0, time_ + delta);
}

void DemoTimer::set(int ms)
{
    waiting_ = false;
    time_ = std::max(0, ms);
}

} // namespace democore
