// State-variable filter (topology-preserving transform): stable under fast cutoff changes,
// which the sweeps and per-voice envelopes rely on.
#pragma once

namespace soundtrack {

class Svf {
public:
    struct Output {
        float low;
        float band;
        float high;
    };

    void setup(float cutoffHz, float q, float sampleRate);
    // Inline: called per sample by every voice and group.
    Output process(float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return {v2, v1, x - k * v1 - v2};
    }
    float lowpass(float x) { return process(x).low; }
    float highpass(float x) { return process(x).high; }
    float bandpass(float x) { return process(x).band; }
    void reset();

private:
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
};

} // namespace soundtrack
