// Band-limited sawtooth (PolyBLEP): the polynomial residual removes most of the aliasing of a
// naive ramp at a fraction of the cost of wavetables. Header-only: it runs per sample.
#pragma once

namespace soundtrack {

class SawOscillator {
public:
    void setIncrement(float cyclesPerSample) { increment = cyclesPerSample; }
    void setPhase(float value) { phase = value; }

    float next() {
        float value = 2.0f * phase - 1.0f;
        const float dt = increment;
        if (phase < dt) {
            const float t = phase / dt;
            value -= t + t - t * t - 1.0f;
        } else if (phase > 1.0f - dt) {
            const float t = (phase - 1.0f) / dt;
            value -= t * t + t + t + 1.0f;
        }
        phase += increment;
        if (phase >= 1.0f) phase -= 1.0f;
        return value;
    }

private:
    float phase = 0.0f;
    float increment = 0.0f;
};

} // namespace soundtrack
