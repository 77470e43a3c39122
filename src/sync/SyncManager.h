// SyncManager: the process-wide store of the script's named timing data: beat counters,
// trigger lists and events. The script loader fills it; scenes look things up by name.
#pragma once

#include "sync/Bpm.h"
#include "sync/Event.h"
#include "sync/SyncClock.h"
#include "sync/TriggerSystem.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace democore {

class SyncManager {
public:
    // The process-wide store the scenes read; a store of one's own (a test, a tool) starts empty.
    static SyncManager& instance();
    SyncManager() = default;

    // Register under name, replacing an earlier entry of that name.
    void addBpm(const std::string& name, const Bpm& bpm);
    void addTriggers(const std::string& name, const TriggerSystem& list);
    void addEvent(const std::string& name, const Event& event);

    // Null when missing; getBpm is silent, the other two log one line.
    Bpm* getBpm(const std::string& name);
    TriggerSystem* getTriggers(const std::string& name);
    Event* getEvent(const std::string& name);

    // The frame's time, which every query of an event, trigger list or beat counter reads.
    SyncClock& clock() { return clock_; }
    int now() const { return clock_.now(); }

    // Advances every beat counter from the frame's time, in name order.
    void updateBpms();

    // Forgets all beat counters, trigger lists and events.
    void clear();

    // Edits of what is there, for an editor; false (changing nothing) when the name is missing or
    // the index out of range. They log nothing. The trigger edits keep the list sorted as
    // TriggerSystem's do; moveTrigger takes index from and puts the trigger at index to (of the
    // list without it), refused unless that keeps the order.
    bool setBpm(const std::string& name, float beatsPerMinute);
    bool setBpmOffset(const std::string& name, int ms);
    bool setEventTime(const std::string& name, int ms);
    bool setEventLength(const std::string& name, int ms);
    bool insertTrigger(const std::string& list, int index, const Trigger& trigger);
    bool removeTrigger(const std::string& list, int index);
    bool moveTrigger(const std::string& list, int from, int to, const Trigger& trigger);
    // Many at once (TriggerSystem::removeAll, insertAll).
    bool removeTriggers(const std::string& list, const std::vector<int>& indices);
    bool insertTriggers(const std::string& list, const std::vector<std::pair<int, Trigger>>& placed);

    // Moves on with every change (adds, edits, clears), so a view of the timing can redraw.
    std::uint64_t revision() const { return revision_; }

    const std::map<std::string, Bpm>& bpms() const { return bpms_; }
    const std::map<std::string, TriggerSystem>& triggerLists() const { return triggerLists_; }
    const std::map<std::string, Event>& events() const { return events_; }

private:
    SyncClock clock_;

    std::map<std::string, Bpm> bpms_;
    std::map<std::string, TriggerSystem> triggerLists_;
    std::map<std::string, Event> events_;
    std::uint64_t revision_ = 0;
};

} // namespace democore
