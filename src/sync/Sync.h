// sync: the timing the scenes follow, read against the frame's time.
//
// The sync clock that holds the frame's time, the script's beat counters, trigger lists and
// events, the process-wide store that names them (with the edits an editor makes and a revision
// that moves with every change), and the timeline model that lays them out for a picture (the
// developer timeline strip and the sync plot). Plain data: no sound library, no GL. Depends on
// core (the log).
#pragma once

#include "sync/Bpm.h"
#include "sync/Event.h"
#include "sync/SyncClock.h"
#include "sync/SyncManager.h"
#include "sync/SyncTimeline.h"
#include "sync/Trigger.h"
#include "sync/TriggerSystem.h"
