/*
 * Forwards each question to the shared SyncManager at the moment of the call and keeps nothing
 * itself. Every looked-up pointer is tested before use, and a null becomes 0 or false, so scenes
 * need no check of their own.
 */
#include "scenes/kit/SyncCues.h"

#include "sync/SyncManager.h"

namespace democore {

int SyncCues::now()
{
    return SyncManager::instance().now();
}

float SyncCues::value(const std::string& event)
{
    const Event* found = SyncManager::instance().getEvent(event);
    return found ? found->getValue() : 0.0f;
}

bool SyncCues::started(const std::string& event)
{
    const Event* found = SyncManager::instance().getEvent(event);
    return found && found->hasStarted();
}

int SyncCues::passed(const std::string& triggers)
{
    const TriggerSystem* found = SyncManager::instance().getTriggers(triggers);
    return found ? found->getPassedCount() : 0;
}

float SyncCues::pulse(const std::string& triggers)
{
    const TriggerSystem* found = SyncManager::instance().getTriggers(triggers);
    return found ? found->getPulse() : 0.0f;
}

} // namespace democore
