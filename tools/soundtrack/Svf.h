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
    Output process(float x);
    float lowpass(float x) { return process(x).low; }
    float highpass(float x) { return process(x).high; }
    float bandpass(float x) { return process(x).band; }
    void reset();

private:
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
};

} // namespace soundtrack
