/*
 * Keeps triggers in ascending time and answers how strong the pulse is at a given time and how
 * many triggers have started by then. Each edit either preserves that order or refuses and leaves
 * the list unchanged, and passedCountAt depends on it. getPulse and getPassedCount take their time
 * from SyncManager's shared instance.
 */
#include "sync/TriggerSystem.h"

#include "core/Log.h"
#include "sync/SyncManager.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace democore {

namespace {

// Length plays no part, so triggers with the same time count as equal and can keep their arrival
// order.
bool earlier(const Trigger& a, const Trigger& b)
{
    return a.time < b.time;
}

} // namespace

void TriggerSystem::add(int time, int length)
{
    insert(Trigger{time, length});
}

int TriggerSystem::insert(const Trigger& trigger)
{
    // After every trigger of the same time: where a stable sort of the appended list puts it.
    const auto at = triggers_.insert(std::upper_bound(triggers_.begin(), triggers_.end(), trigger, earlier), trigger);
    return static_cast<int>(at - triggers_.begin());
}

bool TriggerSystem::insertAt(int index, const Trigger& trigger)
{
    if (index < 0 || index > count())
        return false;
    const auto at = triggers_.begin() + index;
    // Checking the two neighbours is enough because the rest is already sorted; equal times pass
    // on either side, and index count() appends.
    if ((at != triggers_.begin() && std::prev(at)->time > trigger.time) ||
        (at != triggers_.end() && at->time < trigger.time))
        return false;
    triggers_.insert(at, trigger);
    return true;
}

bool TriggerSystem::removeAll(const std::vector<int>& indices)
{
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || indices[i] >= count() || (i > 0 && indices[i] <= indices[i - 1]))
            return false;
    // The indices are now known to be distinct and in range, so the subtraction cannot wrap and
    // one forward cursor finds them all.
    std::vector<Trigger> kept;
    kept.reserve(triggers_.size() - indices.size());
    auto next = indices.begin();
    for (int i = 0; i < count(); ++i) {
        if (next != indices.end() && *next == i)
            ++next;
        else
            kept.push_back(triggers_[static_cast<std::size_t>(i)]);
    }
    triggers_ = std::move(kept);
    return true;
}

bool TriggerSystem::insertAll(const std::vector<std::pair<int, Trigger>>& placed)
{
    const int total = count() + static_cast<int>(placed.size());
    std::vector<Trigger> merged;
    merged.reserve(static_cast<std::size_t>(total));
    auto next = placed.begin();
    auto old = triggers_.begin();
    // Each round fills slot i of the result: times 100 and 300 with 200 placed at index 1 give
    // 100, 200, 300. A repeated or descending index never matches again, so the call fails before
    // triggers_ is touched.
    for (int i = 0; i < total; ++i) {
        if (next != placed.end() && next->first == i) {
            merged.push_back(next->second);
            ++next;
        } else if (old != triggers_.end()) {
            merged.push_back(*old++);
        } else {
            return false;
        }
        if (i > 0 && merged[static_cast<std::size_t>(i)].time < merged[static_cast<std::size_t>(i - 1)].time)
            return false;
    }
    if (next != placed.end())
        return false;
    triggers_ = std::move(merged);
    return true;
}

bool TriggerSystem::remove(int index)
{
    if (index < 0 || index >= count())
        return false;
    triggers_.erase(triggers_.begin() + index);
    return true;
}

int TriggerSystem::replace(int index, const Trigger& trigger)
{
    if (index < 0 || index >= count())
        return -1;
    const auto i = static_cast<std::size_t>(index);
    const bool fitsBefore = i == 0 || triggers_[i - 1].time <= trigger.time;
    const bool fitsAfter = i + 1 == triggers_.size() || trigger.time <= triggers_[i + 1].time;
    if (fitsBefore && fitsAfter) {
        triggers_[i] = trigger;
        return index;
    }
    // Times 10, 20, 30 with index 0 changed to 25: removal leaves 20, 30, and the new index is 1.
    remove(index);
    return insert(trigger);
}

void TriggerSystem::addAll(const std::vector<Trigger>& more)
{
    triggers_.insert(triggers_.end(), more.begin(), more.end());
    std::stable_sort(triggers_.begin(), triggers_.end(), earlier);
}

float TriggerSystem::pulseAt(int t) const
{
    float sum = 0.0f;
    for (const Trigger& trigger : triggers_) {
        // 64-bit end so a script time near the int limit cannot overflow.
        const std::int64_t end = static_cast<std::int64_t>(trigger.time) + trigger.length;
        // A trigger at 1000 lasting 200 gives 0.75 at 1050 and nothing from 1200 on. A zero or
        // negative length never passes this test, so the division below has no zero divisor.
        if (trigger.time <= t && t < end) {
            const double elapsed = static_cast<double>(static_cast<std::int64_t>(t) - trigger.time);
            sum += static_cast<float>(1.0 - elapsed / trigger.length);
        }
    }
    return sum < 1.0f ? sum : 1.0f;
}

int TriggerSystem::passedCountAt(int t) const
{
    int passed = 0;
    for (const Trigger& trigger : triggers_) {
        // Stopping here relies on the sort. For times 100, 200, 200, 300 and t = 200 the answer is
        // 3, which is also the index of the next trigger.
        if (trigger.time > t)
            break;
        ++passed;
    }
    return passed;
}

float TriggerSystem::getPulse() const
{
    return pulseAt(SyncManager::instance().now());
}

int TriggerSystem::getPassedCount() const
{
    return passedCountAt(SyncManager::instance().now());
}

bool TriggerSystem::getTrigger(int index, int& time, int& length) const
{
    if (index < 0) {
        Log::write("trying to get trigger that has the index ", index);
        return false;
    }
    if (index >= count()) {
        Log::write("trying to get trigger ", index, " from the system that has only ", count(), " triggers");
        return false;
    }
    time = triggers_[static_cast<std::size_t>(index)].time;
    length = triggers_[static_cast<std::size_t>(index)].length;
    return true;
}

} // namespace democore
