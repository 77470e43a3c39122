// Bass voice; a soft tanh keeps the saw layer round even on accented notes.
#include "BassVoice.h"

#include "Sine.h"

#include <cmath>

namespace soundtrack {

namespace {
bool isSub(const NoteEvent& e) { return e.instrument == Instrument::SubBass; }
} // namespace

BassVoice::BassVoice(const NoteEvent& event, float rate)
    : Voice(event, rate),
      env(isSub(event) ? Envelope(0.35f, 4.0f, 0.9f, 1.6f, rate) : Envelope(0.004f, 0.9f, 0.55f, 0.12f, rate)),
      filterEnv(0.002f, isSub(event) ? 1.0f : 0.35f, 0.0f, 0.1f, rate),
      increment(midiToHz(event.pitch) / rate),
      sawLevel(isSub(event) ? 0.0f : 0.55f),
      harmonicLevel(isSub(event) ? 0.12f : 0.0f),
      baseCutoff(isSub(event) ? 300.0f : 160.0f),
      cutoffRange(isSub(event) ? 0.0f : 900.0f * event.velocity),
      gain((isSub(event) ? 0.3f : 0.38f) * event.velocity) {
    saw.setIncrement(increment);
    filter.setup(baseCutoff + cutoffRange, 0.8f, rate);
}

void BassVoice::process(float& left, float& right) {
    const float fe = filterEnv.next();
    // The cutoff follows its envelope in steps of 16 samples, which spares a filter setup per
    // sample. The sub bass has sawLevel 0 and skips both this and the filter.
    if (sawLevel > 0.0f && (age & 15) == 0) filter.setup(baseCutoff + cutoffRange * fe, 0.8f, sampleRate);

    float x = Sine::ofPhase(phase);
    if (harmonicLevel > 0.0f) x += harmonicLevel * Sine::ofPhase(2.0f * phase);
    phase += increment;
    // One subtraction is enough while the increment stays below 1, that is, while the pitch is
    // below the sample rate.
    if (phase >= 1.0f) phase -= 1.0f;
    if (sawLevel > 0.0f) x += filter.lowpass(saw.next() * sawLevel);
    // Dividing by the same 1.2 keeps quiet signals at unity gain, while loud ones level off near 1
    // / 1.2 = 0.83.
    x = std::tanh(x * 1.2f) * (1.0f / 1.2f);

    const float y = x * env.next() * gain;
    left += y * panLeft;
    right += y * panRight;
}

} // namespace soundtrack
