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
    time_ = 0;
}

void DemoTimer::tick(int audioPos, int audioLength)
{
    const int now = source_();
    const int elapsed = now - lastTick_;
    lastTick_ = now;
    if (paused_)
        return;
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
}

void DemoTimer::seekBy(int delta)
{
    time_ = std::max(0, time_ + delta);
}

void DemoTimer::set(int ms)
{
    time_ = std::max(0, ms);
}

} // namespace democore
