// SyncManager: the process-wide store of the script's named timing data: beat counters,
// trigger lists and events. The script loader fills it; scenes look things up by name.
#pragma once

#include "sync/Bpm.h"
#include "sync/Event.h"
#include "sync/SyncClock.h"
#include "sync/TriggerSystem.h"

#include <map>
#include <string>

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

    const std::map<std::string, Bpm>& bpms() const { return bpms_; }
    const std::map<std::string, TriggerSystem>& triggerLists() const { return triggerLists_; }
    const std::map<std::string, Event>& events() const { return events_; }

private:
    SyncClock clock_;

    std::map<std::string, Bpm> bpms_;
    std::map<std::string, TriggerSystem> triggerLists_;
    std::map<std::string, Event> events_;
};

} // namespace democore
