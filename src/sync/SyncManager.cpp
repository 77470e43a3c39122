/*
 * Keeps the named timing data in three maps and counts every change in revision_. Adds and clear
 * raise the counter themselves, while the editor's calls go through editEntry, which raises it
 * only when an edit took effect. The getters hand out pointers into the maps, and changes made
 * through those do not move the revision.
 */
#include "sync/SyncManager.h"

#include "core/Log.h"

namespace democore {

SyncManager& SyncManager::instance()
{
    static SyncManager manager;
    return manager;
}

void SyncManager::addBpm(const std::string& name, const Bpm& bpm)
{
    // Assigning over an existing name reuses its map entry, so pointers from getBpm stay valid and
    // see the new data.
    bpms_[name] = bpm;
    ++revision_;
}

void SyncManager::addTriggers(const std::string& name, const TriggerSystem& list)
{
    triggerLists_[name] = list;
    ++revision_;
}

void SyncManager::addEvent(const std::string& name, const Event& event)
{
    events_[name] = event;
    ++revision_;
}

Bpm* SyncManager::getBpm(const std::string& name)
{
    const auto it = bpms_.find(name);
    return it == bpms_.end() ? nullptr : &it->second;
}

TriggerSystem* SyncManager::getTriggers(const std::string& name)
{
    const auto it = triggerLists_.find(name);
    if (it == triggerLists_.end()) {
        Log::write("Cannot find triggers ", name, "!");
        return nullptr;
    }
    return &it->second;
}

Event* SyncManager::getEvent(const std::string& name)
{
    const auto it = events_.find(name);
    if (it == events_.end()) {
        Log::write("Cannot find event ", name, "!");
        return nullptr;
    }
    return &it->second;
}

void SyncManager::updateBpms()
{
    // Name order matters because the counters share one highest beat: if two reach beat 5 in the
    // same frame, only the first flags it as new.
    for (auto& [name, bpm] : bpms_)
        bpm.update();
}

// Pointers from the getters dangle after this. The clock keeps its time, and the revision moves on
// instead of restarting so that a view notices the change.
void SyncManager::clear()
{
    bpms_.clear();
    triggerLists_.clear();
    events_.clear();
    ++revision_;
}

namespace {

// Runs edit on the entry of name; answers what edit answers, false when there is none.
template <typename T, typename Edit>
bool editEntry(std::map<std::string, T>& entries, const std::string& name, std::uint64_t& revision, Edit edit)
{
    // find, unlike operator[], does not create an entry for a missing name.
    const auto it = entries.find(name);
    if (it == entries.end() || !edit(it->second))
        return false;
    ++revision;
    return true;
}

template <typename T, typename V>
bool setField(std::map<std::string, T>& entries, const std::string& name, std::uint64_t& revision,
              void (T::*set)(V), V value)
{
    // A setter cannot refuse, so the revision moves even when the value is the same as before.
    return editEntry(entries, name, revision, [&](T& entry) {
        (entry.*set)(value);
        return true;
    });
}

} // namespace

bool SyncManager::setBpm(const std::string& name, float beatsPerMinute)
{
    return setField(bpms_, name, revision_, &Bpm::setBpm, beatsPerMinute);
}

bool SyncManager::setBpmOffset(const std::string& name, int ms)
{
    return setField(bpms_, name, revision_, &Bpm::setOffset, ms);
}

bool SyncManager::setEventTime(const std::string& name, int ms)
{
    return setField(events_, name, revision_, &Event::setTime, ms);
}

bool SyncManager::setEventLength(const std::string& name, int ms)
{
    return setField(events_, name, revision_, &Event::setLength, ms);
}

bool SyncManager::insertTrigger(const std::string& list, int index, const Trigger& trigger)
{
    return editEntry(triggerLists_, list, revision_,
                     [&](TriggerSystem& triggers) { return triggers.insertAt(index, trigger); });
}

bool SyncManager::removeTrigger(const std::string& list, int index)
{
    return editEntry(triggerLists_, list, revision_, [&](TriggerSystem& triggers) { return triggers.remove(index); });
}

bool SyncManager::removeTriggers(const std::string& list, const std::vector<int>& indices)
{
    return editEntry(triggerLists_, list, revision_, [&](TriggerSystem& triggers) { return triggers.removeAll(indices); });
}

bool SyncManager::insertTriggers(const std::string& list, const std::vector<std::pair<int, Trigger>>& placed)
{
    return editEntry(triggerLists_, list, revision_, [&](TriggerSystem& triggers) { return triggers.insertAll(placed); });
}

bool SyncManager::moveTrigger(const std::string& list, int from, int to, const Trigger& trigger)
{
    return editEntry(triggerLists_, list, revision_, [&](TriggerSystem& triggers) {
        // Both indices are checked against the full list. With three triggers, to = 2 is the end
        // of the two that remain after the removal.
        if (from < 0 || from >= triggers.count() || to < 0 || to >= triggers.count())
            return false;
        // A copy, because the removal below takes the entry out of the list.
        const Trigger old = triggers.triggers()[static_cast<std::size_t>(from)];
        triggers.remove(from);
        if (triggers.insertAt(to, trigger))
            return true;
        // Refused: put the old one back where it was.
        triggers.insertAt(from, old);
        // Answering false keeps editEntry from raising the revision, as the list is back to what
        // it was.
        return false;
    });
}

} // namespace democore
