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

void Svf::reset() {
    ic1 = 0.0f;
    ic2 = 0.0f;
}

} // namespace soundtrack
