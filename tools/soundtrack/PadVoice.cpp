// Pad voice. The filter coefficients are refreshed every 32 samples: the cutoff moves slowly
// and tan() per sample would dominate the render time.
#include "PadVoice.h"

#include "Sine.h"

#include <cmath>

namespace soundtrack {

namespace {
// Arguments are attack, decay, sustain level and release. A function is used because Envelope has
// no default constructor and must be built in the initializer list.
Envelope envelopeFor(Instrument instrument, float rate) {
    switch (instrument) {
    case Instrument::AirPad: return Envelope(1.2f, 4.0f, 0.8f, 2.6f, rate);
    case Instrument::DarkPad: return Envelope(2.2f, 5.0f, 0.85f, 3.8f, rate);
    default: return Envelope(0.5f, 2.5f, 0.75f, 1.8f, rate);
    }
}
} // namespace

PadVoice::PadVoice(const NoteEvent& event, float rate)
    : Voice(event, rate), env(envelopeFor(event.instrument, rate)), noise(event.seed * 7919ull + 17ull) {
    const float hz = midiToHz(event.pitch);
    static constexpr std::array<float, 4> detuneCents{-11.0f, 9.0f, -4.0f, 4.5f};
    for (std::size_t i = 0; i < saws.size(); ++i) {
        // Cents to frequency ratio: -11 cents is 2^(-11/1200), about 0.9937, which turns 440 Hz
        // into about 437.2 Hz.
        saws[i].setIncrement(hz * std::exp2(detuneCents[i] / 1200.0f) / rate);
        // Phases, LFO and breath all draw from the same generator in turn, so adding or reordering
        // draws changes the sound of every pad.
        saws[i].setPhase(noise.uniform());
    }
    lfoPhase = noise.uniform();
    lfoIncrement = (0.07f + 0.08f * noise.uniform()) / rate;
    sineIncrement = hz / rate;

    switch (event.instrument) {
    case Instrument::AirPad:
        cutoff = 5200.0f;
        gain = 0.055f;
        breathLevel = 0.9f;
        useHighpass = true;
        breathFilter.setup(hz * 2.0f, 5.0f, rate);
        highLeft.setup(320.0f, 0.7f, rate);
        highRight.setup(320.0f, 0.7f, rate);
        break;
    case Instrument::DarkPad:
        cutoff = 650.0f + hz * 0.8f;
        gain = 0.07f;
        sineLevel = 0.9f;
        break;
    default:
        cutoff = 2600.0f + hz * 2.0f;
        gain = 0.06f;
        sineLevel = 0.35f;
        break;
    }
    gain *= event.velocity;
    // Must stay last: it needs the final cutoff and lfoPhase, and sets the low-pass filters before
    // the first sample.
    updateFilters();
}

void PadVoice::updateFilters() {
    const float lfo = Sine::ofPhase(lfoPhase);
    // The cutoff follows the envelope from 55% to 100%, then sways by up to 18%. A base of 3040 Hz
    // starts near 1672 Hz before the sway, and closes again during release.
    const float c = cutoff * (0.55f + 0.45f * env.level()) * (1.0f + 0.18f * lfo);
    lowLeft.setup(c, 0.9f, sampleRate);
    lowRight.setup(c * 1.04f, 0.9f, sampleRate);
}

void PadVoice::process(float& left, float& right) {
    if ((age & 31) == 0) updateFilters();
    lfoPhase += lfoIncrement;
    if (lfoPhase >= 1.0f) lfoPhase -= 1.0f;

    const float s0 = saws[0].next();
    const float s1 = saws[1].next();
    const float s2 = saws[2].next();
    const float s3 = saws[3].next();
    // The first saw is heard only on the left and the second only on the right; the other two
    // reach both sides with swapped weights, giving width without splitting the chord.
    float l = s0 + 0.65f * s2 + 0.35f * s3;
    float r = s1 + 0.65f * s3 + 0.35f * s2;

    if (sineLevel > 0.0f) {
        const float sine = Sine::ofPhase(sinePhase) * sineLevel;
        sinePhase += sineIncrement;
        if (sinePhase >= 1.0f) sinePhase -= 1.0f;
        l += sine;
        r += sine;
    }
    l = lowLeft.lowpass(l);
    r = lowRight.lowpass(r);
    if (breathLevel > 0.0f) {
        const float breath = breathFilter.bandpass(noise.bipolar()) * breathLevel;
        // Opposite signs spread the breath wide; with equal pan gains it cancels when the sides
        // are summed to mono. Added after the low-pass, it is not dulled by the moving cutoff.
        l += breath;
        r -= breath;
    }
    if (useHighpass) {
        l = highLeft.highpass(l);
        r = highRight.highpass(r);
    }
    // Advanced once per sample and shared by both sides; a second call would run the envelope at
    // double speed.
    const float e = env.next() * gain;
    left += l * e * panLeft;
    right += r * e * panRight;
}

} // namespace soundtrack
