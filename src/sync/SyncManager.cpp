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
    bpms_[name] = bpm;
}

void SyncManager::addTriggers(const std::string& name, const TriggerSystem& list)
{
    triggerLists_[name] = list;
}

void SyncManager::addEvent(const std::string& name, const Event& event)
{
    events_[name] = event;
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
    for (auto& [name, bpm] : bpms_)
        bpm.update();
}

void SyncManager::clear()
{
    bpms_.clear();
    triggerLists_.clear();
    events_.clear();
}

} // namespace democore
