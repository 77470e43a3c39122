/*
 * Carries a puff through its life: read gathers the script ranges, respawn draws a new puff from
 * them, and step moves it and burns its energy until it reports the end. The energy left, as a
 * share of the energy drawn at birth, becomes life, from which swell is computed.
 */
#include "scenes/yore/MoonParticle.h"

#include "core/math/MathUtils.h"
#include "script/Params.h"

#include <cmath>

namespace democore {

MoonParticle::Birth MoonParticle::Birth::read(Params& params, int phase)
{
    Birth birth;
    birth.deviationX = params.getRange("moonparticledeviationx");
    birth.deviationY = params.getRange("moonparticledeviationy");
    birth.deviationZ = params.getRange("moonparticledeviationz");
    birth.centre = params.getVector3(phase != 0 ? "moonparticlecenter1" : "moonparticlecenter2");
    birth.size = params.getRange("moonparticlesize");
    birth.alpha = params.getRange("moonparticlealpha");
    birth.energy = params.getRange("moonparticleenergy");
    birth.movementX = params.getRange("moonparticlemovementx");
    birth.movementY = params.getRange("moonparticlemovementy");
    birth.movementZ = params.getRange("moonparticlemovementz");
    return birth;
}

void MoonParticle::respawn(const demomath::Vector3& moonCentre, const Birth& birth)
{
    // The order of the draws is part of the seeded look: z before y before x.
    const float dz = birth.deviationZ.random();
    const float dy = birth.deviationY.random();
    const float dx = birth.deviationX.random();
    position = moonCentre + demomath::Vector3(dx, dy, dz) + birth.centre;
    size = birth.size.random();
    alpha = birth.alpha.random();
    energy = birth.energy.random();
    // Kept as the divisor for life, so puffs with different energies all run through the same
    // swell curve.
    maxEnergy = energy;
    // Swell is 0 until the first step, which puts life just below 1, where the sine is also near
    // 0. An energy of 0.5 gives 0.49 / 0.5 = 0.98, so the puff grows in without a jump.
    life = 0.0f;
    const float vz = birth.movementZ.random();
    const float vy = birth.movementY.random();
    const float vx = birth.movementX.random();
    velocity = demomath::Vector3(vx, vy, vz);
}

bool MoonParticle::step()
{
    position += velocity;
    energy -= EnergyPerStep;
    // A zero energy range gives puffs that die at once rather than a division by zero.
    life = maxEnergy > 0.0f ? energy / maxEnergy : 0.0f;
    // Life can end below 0 on this step, so the respawn should come before swell is read again.
    return energy <= 0.0f;
}

float MoonParticle::swell() const
{
    return std::sin(life * demomath::PI);
}

} // namespace democore
