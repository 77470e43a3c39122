// Kick voice. The pitch parameter of the note sets the resting frequency (MIDI 31 = 49 Hz).
#include "KickVoice.h"

#include "Sine.h"

#include <cmath>

namespace soundtrack {

KickVoice::KickVoice(const NoteEvent& event, float rate)
    : Voice(event, rate),
      noise(event.seed * 31337ull + 5ull),
      pitchCoef(std::exp(-1.0f / (0.032f * rate))),
      ampCoef(std::exp(-1.0f / (0.20f * rate))),
      clickCoef(std::exp(-1.0f / (0.0025f * rate))),
      baseHz(midiToHz(event.pitch)),
      gain(0.5f * event.velocity),
      maxAge(std::lround(1.4f * rate)) {}

void KickVoice::process(float& left, float& right) {
    const float hz = baseHz + 95.0f * pitchDrop;
    pitchDrop *= pitchCoef;
    phase += hz / sampleRate;
    if (phase >= 1.0f) phase -= 1.0f;
    // A 1.5 ms fade-in keeps the start from clicking harder than intended.
    const float attack = std::fmin(static_cast<float>(age) / (0.0015f * sampleRate), 1.0f);
    float y = Sine::ofPhase(phase) * amp * attack;
    amp *= ampCoef;
    clickLp += 0.3f * (noise.bipolar() - clickLp);
    y += clickLp * click * 0.35f;
    click *= clickCoef;
    y *= gain;
    left += y * panLeft;
    right += y * panRight;
}

} // namespace soundtrack
