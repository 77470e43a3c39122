// audio: the music and the clock that follows it.
//
// The demo clock that follows the music, the smoothed heard position of the playing track, and
// the music itself: the OpenAL Soft wrapper and the stream that decodes the track with libsndfile
// and reads its spectrum with kissfft, and the envelope of a track's waveform the sync plot and the
// timeline strip draw. Depends on core. OpenAL types stay inside this folder.
#pragma once

#include "audio/DecodedTrack.h"
#include "audio/DemoTimer.h"
#include "audio/HeardPosition.h"
#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "audio/WaveEnvelope.h"
