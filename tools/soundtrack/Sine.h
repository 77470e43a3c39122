// Sine of a phase in cycles, by a fixed odd polynomial: fast, accurate to a few millionths,
// and the same on every CPU (libm picks different code paths per processor).
#pragma once

#include <cmath>

namespace soundtrack {

class Sine {
public:
    // sin(2 pi cycles)
    static float ofPhase(float cycles) {
        float x = cycles - std::floor(cycles) - 0.5f; // [-0.5, 0.5), and sin(2 pi (x + 0.5)) = -sin(2 pi x)
        if (x > 0.25f) x = 0.5f - x;
        else if (x < -0.25f) x = -0.5f - x;
        const float t = x * 6.28318531f; // [-pi/2, pi/2]
        const float t2 = t * t;
        const float s = t * (1.0f + t2 * (-1.0f / 6.0f + t2 * (1.0f / 120.0f + t2 * (-1.0f / 5040.0f + t2 * (1.0f / 362880.0f)))));
        return -s;
    }
};

} // namespace soundtrack
