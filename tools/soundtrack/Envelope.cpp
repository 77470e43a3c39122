// Linear attack, exponential decay and release: exponential tails sound natural and never
// click, and a linear attack reaches full level in exactly the time asked for.
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace soundtrack {

namespace {
float coefFor60dB(float seconds, float sampleRate) {
    if (seconds <= 0.0f) return 0.0f;
    return std::exp(std::log(0.001f) / (seconds * sampleRate));
}
} // namespace

Envelope::Envelope(float attack, float decay, float sustainLevel, float releaseTime, float sampleRate)
    : attackStep(attack > 0.0f ? 1.0f / (attack * sampleRate) : 1.0f),
      decayCoef(coefFor60dB(decay, sampleRate)),
      sustain(sustainLevel),
      releaseCoef(coefFor60dB(releaseTime, sampleRate)) {}

float Envelope::next() {
    switch (stage) {
    case Stage::Attack:
        value += attackStep;
        if (value >= 1.0f) {
            value = 1.0f;
            stage = Stage::Decay;
        }
        break;
    case Stage::Decay:
        value = sustain + (value - sustain) * decayCoef;
        break;
    case Stage::Release:
        value *= releaseCoef;
        break;
    }
    return value;
}

void Envelope::release() { stage = Stage::Release; }

bool Envelope::finished() const {
    // -80 dB: far below anything audible in the mix.
    return stage == Stage::Release && value < 1e-4f;
}

} // namespace soundtrack
