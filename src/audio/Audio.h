// audio: the music and the timing the scenes follow.
//
// The demo clock that follows the music, the sync clock that holds the frame's time, the
// script's beat counters, trigger lists and events (read against that time), and the music
// itself: the OpenAL Soft wrapper and the stream that decodes the track with libsndfile and
// reads its spectrum with kissfft. Depends on core. OpenAL types stay inside this folder.
#pragma once

#include "audio/Bpm.h"
#include "audio/DemoTimer.h"
#include "audio/Event.h"
#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "audio/SyncClock.h"
#include "audio/SyncManager.h"
#include "audio/TriggerSystem.h"
