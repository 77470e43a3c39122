/*
 * Derives beat, new-beat flag and fraction from the time alone, apart from the shared highest
 * beat.
 */
#include "sync/Bpm.h"

#include "sync/SyncManager.h"

#include <cmath>
#include <limits>

namespace democore {

int Bpm::lastBeat_ = 0;

void Bpm::update()
{
    updateAt(SyncManager::instance().now());
}

void Bpm::updateAt(int t)
{
    // At 120 beats per minute, 750 ms gives 1.5 beats: beat 1 with fraction 0.5.
    const float minutes = static_cast<float>(static_cast<double>(t) / 60000.0);
    const float beats = bpm_ * minutes;
    // A wild tempo from the script must not turn into an out-of-range conversion.
    int whole = 0;
    if (std::isfinite(beats)) {
        constexpr float limit = 2.0e9f;
        whole = static_cast<int>(beats < -limit ? -limit : (beats > limit ? limit : beats));
    }
    if (whole > lastBeat_) {
        newBeat_ = true;
        lastBeat_ = whole;
    } else {
        newBeat_ = false;
    }
    beat_ = whole;
    fraction_ = 1.0f - (beats - static_cast<float>(whole));
}

} // namespace democore
