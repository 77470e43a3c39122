// WindParticle: one point of a WindParticleSystem (rain in Summer, drifting specks in Zived).
#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector3.h"

namespace democore {

struct WindParticle {
    demomath::Vector3 velocity; // displacement per 10 ms step
    demomath::Vector3 position;
    demomath::Color3 color;
    float energy = 0.0f;    // remaining life; falls by 0.01 per step
    float maxEnergy = 0.0f; // life at birth
    float age = 0.0f;       // 0 at birth, 1 at death: 1 - energy / maxEnergy
    float alpha = 0.0f;     // current alpha
    float baseAlpha = 0.0f; // peak alpha
    int group = 0;          // 0..3: the turbulence touches this particle on every fourth step
};

} // namespace democore
