#include "audio/HeardPosition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace democore {

namespace {

constexpr double NsPerMs = 1e6;
constexpr std::int64_t NoLag = std::numeric_limits<std::int64_t>::max();

} // namespace

void HeardPosition::start(double positionMs, const Reading& library, bool carried)
{
    playing_ = true;
    moving_ = false;
    startOffsetMs_ = library.offsetMs;
    answer_ = positionMs;
    carrying_ = carried;
    if (carried) {
        carryFromNs_ = library.hostNs;
        carryStartMs_ = positionMs;
        carryForNs_ = std::llround(latencyMs(library) * NsPerMs) + periodNs_;
    }
    // Position readings tie the clocks only within one stretch of playing; a device clock's
    // readings stay good across it, and this one is as good as any.
    if (!deviceClock_)
        forgetTies();
    else if (library.deviceNs)
        addTie(library.hostNs,
               heardClock(library.latencyClockNs.value_or(*library.deviceNs), library.latencyNs));
}

void HeardPosition::hold(double positionMs)
{
    playing_ = false;
    moving_ = false;
    carrying_ = false;
    answer_ = positionMs;
}

void HeardPosition::forgetTies()
{
    // The ring fills again from its first slot: the look-up reads the first count_ slots.
    count_ = 0;
    next_ = 0;
    nominalTies_ = false;
    lastHeardNs_.reset();
    slips_ = 0;
}

HeardPosition::Heard HeardPosition::heardClock(std::int64_t clockNs, std::int64_t latencyNs)
{
    // Not measured yet: the output holds its buffer, which is at least this.
    if (periodNs_ > 0 && latencyNs < periodNs_)
        return {clockNs - NominalPeriods * periodNs_, true};
    // The first measured latency: what was counted with the nominal buffer is only near.
    if (nominalTies_)
        forgetTies();
    return {clockNs - latencyNs, false};
}

void HeardPosition::addTie(std::int64_t hostNs, Heard heard)
{
    const std::int64_t heardNs = heard.ns;
    const std::int64_t lag = hostNs - heardNs;
    const std::int64_t lowest = lowestLag(hostNs);
    // A heard clock that moved on yet stays well behind its tie has slipped for good: a mixer
    // that was held back catches up in one go, a stream that stalled does not.
    if (lastHeardNs_ && heardNs != *lastHeardNs_ && lowest != NoLag &&
        static_cast<double>(lag - lowest) > SlipMs * NsPerMs) {
        if (++slips_ >= 2)
            forgetTies();
    } else if (lastHeardNs_ && heardNs != *lastHeardNs_) {
        slips_ = 0;
    }
    nominalTies_ = nominalTies_ || heard.nominal;
    ties_[next_] = {hostNs, lag};
    next_ = (next_ + 1) % MaxReadings;
    count_ = std::min(count_ + 1, MaxReadings);
    lastHeardNs_ = heardNs;
}

std::int64_t HeardPosition::lowestLag(std::int64_t hostNs) const
{
    // The reading taken soonest after a mixer period shows the heard clock least behind the host
    // clock: that one ties the two.
    std::int64_t lag = NoLag;
    for (std::size_t i = 0; i < count_; ++i)
        if (ties_[i].hostNs >= hostNs - WindowNs)
            lag = std::min(lag, ties_[i].lagNs);
    return lag;
}

double HeardPosition::line(std::int64_t hostNs) const
{
    const std::int64_t lag = lowestLag(hostNs);
    if (lag == NoLag)
        return answer_;
    return anchorMs_ + static_cast<double>(hostNs - lag) / NsPerMs;
}

void HeardPosition::tie(std::int64_t hostNs, std::int64_t deviceNs, std::int64_t latencyNs)
{
    if (!deviceClock_) {
        forgetTies();
        deviceClock_ = true;
    }
    addTie(hostNs, heardClock(deviceNs, latencyNs));
}

double HeardPosition::latencyMs(const Reading& reading) const
{
    const bool measured = periodNs_ <= 0 || reading.latencyNs >= periodNs_;
    return static_cast<double>(measured ? reading.latencyNs : NominalPeriods * periodNs_) / NsPerMs;
}

double HeardPosition::carried(std::int64_t hostNs) const
{
    const std::int64_t since = std::clamp<std::int64_t>(hostNs - carryFromNs_, 0, carryForNs_);
    return carryStartMs_ + static_cast<double>(since) / NsPerMs;
}

double HeardPosition::update(const Reading& reading)
{
    if (!playing_)
        return answer_;
    if (carrying_)
        answer_ = std::max(answer_, carried(reading.hostNs));
    const bool hasClock = reading.deviceNs.has_value();
    if (hasClock != deviceClock_) {
        forgetTies();
        deviceClock_ = hasClock;
    }
    // Without a device clock the heard position is its own clock, latency included.
    const Heard heard =
        hasClock ? heardClock(reading.latencyClockNs.value_or(*reading.deviceNs), reading.latencyNs)
                 : heardClock(std::llround(reading.offsetMs * NsPerMs), reading.latencyNs);
    const double anchor = hasClock ? reading.offsetMs - static_cast<double>(*reading.deviceNs) / NsPerMs : 0.0;

    if (!moving_) {
        // Until the mixer takes the track up from where it was started, it has not moved.
        if (reading.offsetMs == startOffsetMs_) {
            if (hasClock)
                addTie(reading.hostNs, heard);
            return answer_;
        }
        moving_ = true;
        anchorMs_ = anchor;
        // The stream began later than its clock said (a sound server taking it up): what came
        // before says nothing about what is heard now.
        const std::int64_t lowest = lowestLag(reading.hostNs);
        if (lowest != NoLag && static_cast<double>(reading.hostNs - heard.ns - lowest) > SlipMs * NsPerMs)
            forgetTies();
    } else if (std::abs(anchor - anchorMs_) > AnchorToleranceMs) {
        anchorMs_ = anchor;
    }
    addTie(reading.hostNs, heard);
    const double heardNow = line(reading.hostNs);
    // The library's position has overtaken the carried seek: it alone from here.
    if (carrying_ && heardNow >= carried(reading.hostNs))
        carrying_ = false;
    answer_ = std::max(answer_, heardNow);
    return answer_;
}

} // namespace democore
