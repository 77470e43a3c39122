#include "audio/HeardPosition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace democore {

namespace {

constexpr double NsPerMs = 1e6;

} // namespace

void HeardPosition::start(double positionMs, const Reading& library)
{
    playing_ = true;
    moving_ = false;
    startOffsetMs_ = library.offsetMs;
    answer_ = positionMs;
    // Position readings tie the clocks only within one stretch of playing; a device clock's
    // readings stay good across it, and this one is as good as any.
    if (!deviceClock_)
        forgetTies();
    else if (library.deviceNs)
        addTie(library.hostNs, *library.deviceNs);
}

void HeardPosition::hold(double positionMs)
{
    playing_ = false;
    moving_ = false;
    answer_ = positionMs;
}

void HeardPosition::addTie(std::int64_t hostNs, std::int64_t clockNs)
{
    ties_[next_] = {hostNs, hostNs - clockNs};
    next_ = (next_ + 1) % MaxReadings;
    count_ = std::min(count_ + 1, MaxReadings);
}

double HeardPosition::line(std::int64_t hostNs) const
{
    // The reading taken soonest after a mixer period shows the device clock least behind the
    // host clock: that one ties the two.
    std::int64_t lag = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < count_; ++i)
        if (ties_[i].hostNs >= hostNs - WindowNs)
            lag = std::min(lag, ties_[i].lagNs);
    if (lag == std::numeric_limits<std::int64_t>::max())
        return answer_;
    return anchorMs_ + static_cast<double>(hostNs - lag) / NsPerMs - latencyMs_;
}

void HeardPosition::tie(std::int64_t hostNs, std::int64_t deviceNs)
{
    if (!deviceClock_) {
        forgetTies();
        deviceClock_ = true;
    }
    addTie(hostNs, deviceNs);
}

double HeardPosition::update(const Reading& reading)
{
    if (!playing_)
        return answer_;
    const bool hasClock = reading.deviceNs.has_value();
    if (hasClock != deviceClock_) {
        forgetTies();
        deviceClock_ = hasClock;
        latency_.reset();
    }
    // Without a device clock the heard position is its own clock, latency included.
    const double latencyMs = static_cast<double>(reading.latencyNs) / NsPerMs;
    const std::int64_t clockNs =
        hasClock ? *reading.deviceNs : std::llround((reading.offsetMs - latencyMs) * NsPerMs);
    const double anchor = hasClock ? reading.offsetMs - static_cast<double>(clockNs) / NsPerMs : 0.0;
    if (hasClock) {
        // Some outputs report a latency that wobbles by a period; the heard position should not.
        latency_ = latency_ ? *latency_ + LatencySmoothing * (latencyMs - *latency_) : latencyMs;
        latencyMs_ = *latency_;
    } else {
        latencyMs_ = 0.0;
    }

    if (!moving_) {
        // Until the mixer takes the track up from where it was started, it has not moved.
        if (reading.offsetMs == startOffsetMs_) {
            if (hasClock)
                addTie(reading.hostNs, clockNs);
            return answer_;
        }
        moving_ = true;
        anchorMs_ = anchor;
    } else if (std::abs(anchor - anchorMs_) > AnchorToleranceMs) {
        anchorMs_ = anchor;
    }
    addTie(reading.hostNs, clockNs);
    answer_ = std::max(answer_, line(reading.hostNs));
    return answer_;
}

} // namespace democore
