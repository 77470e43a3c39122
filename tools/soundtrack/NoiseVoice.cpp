// Noise voices. Percussion decays exponentially from its hit; the long gestures follow a
// shape over the note length and end with it.
#include "NoiseVoice.h"

#include <algorithm>
#include "Sine.h"

#include <cmath>

namespace soundtrack {

namespace {
// Per-sample factor that shrinks a level to 1/e after tau seconds. With tau 0.05 at 48000 Hz it is
// exp(-1/2400), so 2400 multiplications leave about 0.37.
float coefFor(float tau, float rate) { return std::exp(-1.0f / (tau * rate)); }
} // namespace

// Picks decay time, filters and gain per instrument. lengthSamples is kept at 1 or more because
// shape() and updateSweep() divide by it.
NoiseVoice::NoiseVoice(const NoteEvent& event, float rate)
    : Voice(event, rate),
      kind(event.instrument),
      noiseLeft(event.seed * 2654435761ull + 11ull),
      noiseRight(event.seed * 2246822519ull + 13ull),
      lengthSamples(std::max(1L, std::lround(event.length * rate))) {
    float tau = 0.05f;
    gain = 0.2f;
    switch (kind) {
    case Instrument::Hat:
        // The note length only chooses between a long and a short ring here; noteOff() does
        // nothing, so the hit then fades on its own.
        tau = event.length > 0.2 ? 0.14f : 0.03f;
        filterLeft.setup(7800.0f, 0.8f, rate);
        gain = 0.16f;
        break;
    case Instrument::Shaker:
        tau = 0.045f;
        attackSamples = 0.012f * rate;
        filterLeft.setup(6200.0f, 1.3f, rate);
        gain = 0.28f;
        break;
    case Instrument::Tick:
        tau = 0.012f;
        filterLeft.setup(2600.0f, 5.0f, rate);
        gain = 0.75f;
        break;
    case Instrument::Snare:
        tau = 0.085f;
        filterLeft.setup(1900.0f, 0.7f, rate);
        extraLeft.setup(5500.0f, 0.7f, rate);
        tone = 0.55f;
        toneCoef = coefFor(0.045f, rate);
        gain = 0.3f;
        break;
    case Instrument::Crash:
        tau = 0.9f;
        filterLeft.setup(4200.0f, 0.6f, rate);
        filterRight.setup(4200.0f, 0.6f, rate);
        gain = 0.1f;
        break;
    case Instrument::Riser:
    case Instrument::Swell:
    case Instrument::Surf:
        tau = 1.0f;
        gain = kind == Instrument::Surf ? 0.34f : (kind == Instrument::Riser ? 0.22f : 0.16f);
        extraLeft.setup(5200.0f, 0.7f, rate);
        extraRight.setup(5200.0f, 0.7f, rate);
        // Gives both main filters their first coefficients. It reads kind and lengthSamples, and
        // for Surf also calls shape(), so those members must be set before this point.
        updateSweep();
        break;
    default: break;
    }
    gain *= event.velocity;
    decayCoef = coefFor(tau, rate);
    const bool gesture = kind == Instrument::Riser || kind == Instrument::Swell || kind == Instrument::Surf;
    // Percussion runs for nine time constants, where e^-9 leaves about 0.00012 of the level.
    // Gestures run for their note length plus the same 30 ms that shape() fades over, so the two
    // values must change together.
    endAge = gesture ? lengthSamples + std::lround(0.03f * rate) : std::lround(tau * 9.0f * rate) + 1;
}

float NoiseVoice::shape() const {
    const float x = static_cast<float>(age) / static_cast<float>(lengthSamples);
    if (x >= 1.0f) {
        // 30 ms tail so the gesture stops without a click.
        const float tail = 1.0f - (x - 1.0f) * static_cast<float>(lengthSamples) / (0.03f * sampleRate);
        // Riser and Swell reach the note's end at full level and need the fade: 15 ms past the end
        // gives 0.5. The Surf curve has already come down to zero there, so it gets no tail.
        return std::max(tail, 0.0f) * (kind == Instrument::Surf ? 0.0f : 1.0f);
    }
    switch (kind) {
    case Instrument::Riser: return x * x;
    case Instrument::Swell: return x * x * x;
    default: {
        // A wave: quick rise over the first third, long fall back.
        const float s = x < 0.35f ? std::sin(1.5707963f * x / 0.35f) : std::cos(1.5707963f * (x - 0.35f) / 0.65f);
        // Squaring flattens the curve at the start, crest and end. Both branches meet at 1 when x
        // is 0.35; halfway up, at x = 0.175, the result is 0.5.
        return s * s;
    }
    }
}

void NoiseVoice::updateSweep() {
    const float x = std::min(static_cast<float>(age) / static_cast<float>(lengthSamples), 1.0f);
    switch (kind) {
    case Instrument::Riser: {
        // Exponential sweep, so equal times cover equal musical intervals: 250 Hz at the start,
        // 1500 Hz halfway, 9000 Hz at the end.
        const float hz = 250.0f * std::pow(36.0f, x);
        filterLeft.setup(hz, 2.2f, sampleRate);
        filterRight.setup(hz * 1.07f, 2.2f, sampleRate);
        break;
    }
    case Instrument::Swell:
        filterLeft.setup(2200.0f + 5000.0f * x, 0.7f, sampleRate);
        filterRight.setup(2300.0f + 5000.0f * x, 0.7f, sampleRate);
        break;
    default: {
        const float s = shape();
        // The power of 1.5 makes the cutoff lag behind the level: s = 0.25 gives 475 Hz, and the
        // crest gives 2050 Hz.
        const float hz = 250.0f + 1800.0f * s * std::sqrt(s);
        filterLeft.setup(hz, 0.6f, sampleRate);
        filterRight.setup(hz * 0.93f, 0.6f, sampleRate);
        break;
    }
    }
}

// Adds to left and right instead of overwriting them, so what they already hold is kept. Hits use
// the running decay, while gestures take their level from shape().
void NoiseVoice::process(float& left, float& right) {
    float l = 0.0f;
    float r = 0.0f;
    switch (kind) {
    case Instrument::Hat: l = r = filterLeft.highpass(noiseLeft.bipolar()) * decay; break;
    case Instrument::Shaker:
    case Instrument::Tick: {
        // Shaker fades in over 12 ms. Tick keeps the default attackSamples of 1, so it is at full
        // level from age 1.
        const float attack = std::min(static_cast<float>(age) / attackSamples, 1.0f);
        l = r = filterLeft.bandpass(noiseLeft.bipolar()) * decay * attack;
        break;
    }
    case Instrument::Snare: {
        const float n = noiseLeft.bipolar();
        // One noise sample feeds both filters. The sine body stays outside the noise decay because
        // it has its own, shorter one: 45 ms against 85 ms.
        l = r = (filterLeft.bandpass(n) + 0.35f * extraLeft.highpass(n)) * decay +
                Sine::ofPhase(tonePhase) * tone;
        tonePhase += 190.0f / sampleRate;
        if (tonePhase >= 1.0f) tonePhase -= 1.0f;
        tone *= toneCoef;
        break;
    }
    case Instrument::Crash:
        l = filterLeft.highpass(noiseLeft.bipolar()) * decay;
        r = filterRight.highpass(noiseRight.bipolar()) * decay;
        break;
    default: {
        // Recomputes the filters every 16th sample only; the coefficients hold in between, while
        // shape() still runs per sample to keep the level smooth.
        if ((age & 15) == 0) updateSweep();
        const float s = shape();
        const float nl = noiseLeft.bipolar();
        const float nr = noiseRight.bipolar();
        if (kind == Instrument::Riser) {
            l = filterLeft.bandpass(nl) * s;
            r = filterRight.bandpass(nr) * s;
        } else if (kind == Instrument::Swell) {
            l = filterLeft.highpass(nl) * s;
            r = filterRight.highpass(nr) * s;
        } else {
            // Surf: the body of the wave plus a little foam hiss at its crest.
            const float foam = s * s * s * 0.05f;
            l = filterLeft.lowpass(nl) * s + extraLeft.highpass(nl) * foam;
            r = filterRight.lowpass(nr) * s + extraRight.highpass(nr) * foam;
        }
        break;
    }
    }
    // Applied after use, so the first sample of a hit sees the full decay of 1.
    decay *= decayCoef;
    left += l * gain * panLeft;
    right += r * gain * panRight;
}

} // namespace soundtrack
