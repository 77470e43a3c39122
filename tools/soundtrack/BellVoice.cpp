// FM voice presets. Ratio 3.5 gives the clangorous bell partials, 2 the octave-rich glass,
// 1 a saw-like lead whose brightness follows the modulation index.
#include "BellVoice.h"

#include "Sine.h"

#include <cmath>

namespace soundtrack {

namespace {
constexpr float kTwoPi = 6.28318531f;

Envelope envelopeFor(Instrument instrument, float rate) {
    switch (instrument) {
    case Instrument::Bell: return Envelope(0.003f, 5.0f, 0.0f, 3.0f, rate);
    case Instrument::Glass: return Envelope(0.002f, 1.8f, 0.0f, 1.2f, rate);
    default: return Envelope(0.012f, 1.2f, 0.55f, 0.45f, rate);
    }
}

float wrap(float phase) { return phase >= 1.0f ? phase - 1.0f : phase; }
} // namespace

BellVoice::BellVoice(const NoteEvent& event, float rate) : Voice(event, rate), env(envelopeFor(event.instrument, rate)) {
    const float hz = midiToHz(event.pitch);
    float ratio = 1.0f;
    float indexStart = 1.6f;
    float decaySeconds = 0.4f;
    switch (event.instrument) {
    case Instrument::Bell:
        ratio = 3.5f;
        indexStart = 2.4f;
        indexFloor = 0.25f;
        decaySeconds = 0.7f;
        levelB = 0.3f;
        incrementB = hz * 2.002f / rate;
        gain = 0.13f;
        break;
    case Instrument::Glass:
        ratio = 2.0f;
        indexStart = 1.5f;
        indexFloor = 0.15f;
        decaySeconds = 0.25f;
        levelB = 0.2f;
        incrementB = hz * 4.003f / rate;
        gain = 0.125f;
        break;
    default: // Lead
        indexStart = 1.9f;
        indexFloor = 0.75f;
        decaySeconds = 0.35f;
        levelB = 0.8f;
        incrementB = hz * std::exp2(7.0f / 1200.0f) / rate;
        vibratoDepth = std::exp2(0.12f / 12.0f) - 1.0f;
        vibratoIncrement = 5.2f / rate;
        gain = 0.14f;
        break;
    }
    // Played harder, brighter: the modulation index follows the velocity.
    const float brightness = 0.6f + 0.5f * event.velocity;
    indexStart *= brightness;
    indexFloor *= brightness;
    incrementA = hz / rate;
    modIncrement = hz * ratio / rate;
    index = indexStart - indexFloor;
    indexDecay = std::exp(-1.0f / (decaySeconds * rate));
    gain *= event.velocity;
}

void BellVoice::process(float& left, float& right) {
    float vibrato = 1.0f;
    if (vibratoDepth > 0.0f) {
        // Vibrato fades in over the first half second, as a player would add it.
        const float fade = std::fmin(static_cast<float>(age) / (0.5f * sampleRate), 1.0f);
        vibrato += vibratoDepth * fade * Sine::ofPhase(vibratoPhase);
        vibratoPhase = wrap(vibratoPhase + vibratoIncrement);
    }
    // Modulation depth in cycles (the index is in radians).
    const float mod = Sine::ofPhase(modulator) * (indexFloor + index) * (1.0f / kTwoPi);
    index *= indexDecay;
    const float a = Sine::ofPhase(carrierA + mod);
    const float b = Sine::ofPhase(carrierB + mod * 0.5f) * levelB;
    carrierA = wrap(carrierA + incrementA * vibrato);
    carrierB = wrap(carrierB + incrementB * vibrato);
    modulator = wrap(modulator + modIncrement * vibrato);

    const float e = env.next() * gain;
    // The second carrier enters with opposite polarity on each side: the image is wide, and
    // both sides carry the same energy.
    left += (a + b) * e * panLeft;
    right += (a - b) * e * panRight;
}

} // namespace soundtrack
