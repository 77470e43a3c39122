// MoonParticle: one smoke puff rising near the moon. It lives while its energy lasts, swelling
// and fading with sin(life·π), and is then born again at the moon.
#pragma once

#include "core/math/Range.h"
#include "core/math/Vector3.h"

namespace democore {

class Params;

class MoonParticle {
public:
    // The script's ranges a puff is born from, read once per step rather than once per puff.
    struct Birth {
        demomath::Range deviationX, deviationY, deviationZ;
        // "moonparticlecenter1" from the first scene switch on, "moonparticlecenter2" before it.
        demomath::Vector3 centre;
        demomath::Range size, alpha, energy;
        demomath::Range movementX, movementY, movementZ;

        // From the current namespace; phase is the number of scene switches passed.
        static Birth read(Params& params, int phase);
    };

    // Energy lost per 10 ms step.
    static constexpr float EnergyPerStep = 0.01f;

    // A fresh puff at the moon centre; random draws: deviation z, y, x, size, alpha, energy,
    // movement z, y, x.
    void respawn(const demomath::Vector3& moonCentre, const Birth& birth);
    // One step of flight; true when the energy has run out and the puff wants a respawn.
    bool step();
    // sin(life·π): 0 at birth and death, 1 at mid-life; scales both size and alpha.
    float swell() const;

    float size = 0.0f;
    float life = 0.0f;
    demomath::Vector3 position;
    demomath::Vector3 velocity;
    float alpha = 0.0f;
    float maxEnergy = 0.0f;
    float energy = 0.0f;
};

} // namespace democore
