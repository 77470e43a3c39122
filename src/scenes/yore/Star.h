// Star: one point of the night sky. It waits until the scene reaches its start time, then
// fades in over 100 steps (1 s); going back before its start hides it again.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Range.h"
#include "core/math/Vector3.h"

namespace democore {

class Star {
public:
    // Radius of the sky sphere around the origin.
    static constexpr float SkyRadius = 35.0f;
    // Fade gained per 10 ms step.
    static constexpr float FadePerStep = 0.01f;

    // Random draws: peak alpha, start time, then the place on the upper half of the sky.
    void generate(const demomath::Range& alphaRange, const demomath::Range& startRange, const demomath::Color3& starColor);
    // One step at the scene position p.
    void update(float p);
    // What the star shows now: fade times its peak alpha.
    float visibleAlpha() const { return fade * alpha; }

    demomath::Color3 color;
    demomath::Vector3 position;
    float alpha = 0.0f;
    float fade = 0.0f;
    float startTime = 0.0f;
};

} // namespace democore
