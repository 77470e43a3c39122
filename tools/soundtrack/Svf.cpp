// Coefficients after the trapezoidal-integrator SVF; the cutoff is clamped below Nyquist.
#include "Svf.h"

#include <algorithm>
#include <cmath>

namespace soundtrack {

void Svf::setup(float cutoffHz, float q, float sampleRate) {
    const float fc = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
    const float g = std::tan(3.14159265f * fc / sampleRate);
    k = 1.0f / std::max(q, 0.05f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

Svf::Output Svf::process(float x) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    return {v2, v1, x - k * v1 - v2};
}

void Svf::reset() {
    ic1 = 0.0f;
    ic2 = 0.0f;
}

} // namespace soundtrack
