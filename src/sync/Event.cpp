/*
 * Computes an event's progress from its start and length, using the sync clock's time when none is
 * given.
 */
#include "sync/Event.h"

#include "sync/SyncManager.h"

#include <cstdint>

namespace democore {

float Event::valueAt(int t) const
{
    // 64-bit end so a script time near the int limit cannot overflow.
    const std::int64_t end = static_cast<std::int64_t>(time_) + length_;
    // A zero or negative length cannot pass this test, so the division is never by zero. Start
    // 1000 and length 500 give 0.5 at 1250.
    if (time_ <= t && t < end)
        return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(t) - time_) / length_);
    return t < end ? 0.0f : 1.0f;
}

bool Event::endedAt(int t) const
{
    return t >= static_cast<std::int64_t>(time_) + length_;
}

float Event::getValue() const
{
    return valueAt(SyncManager::instance().now());
}

bool Event::hasStarted() const
{
    return startedAt(SyncManager::instance().now());
}

bool Event::hasEnded() const
{
    return endedAt(SyncManager::instance().now());
}

} // namespace democore
