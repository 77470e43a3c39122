/*
 * Simulates a bounded cloud of points in a box and draws them as additive dots. reset() sets the
 * limit and the box, the setters and readParams() supply ranges and colours, and then each step()
 * revives, moves and ages the particles before adding new ones. Births and steps both count round
 * 0 to 3, which spreads the turbulence over four steps. Dead particles are not removed but reborn
 * in place, so the list only grows until it reaches its limit.
 */
#include "scenes/WindParticleSystem.h"

#include "core/Log.h"
#include "core/math/MathUtils.h"
#include "core/math/Matrix3.h"
#include "script/Params.h"
#include "window/DrawingScale.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace democore {

namespace {

constexpr float EnergyPerStep = 0.01f;
constexpr float JitterRadius = 0.1f;
constexpr float TurbulenceScale = 0.01f;

} // namespace

void WindParticleSystem::reset(int maxCount, const demomath::Vector3& boxMin, const demomath::Vector3& boxMax)
{
    if (maxCount > MaxParticles) {
        Log::write("wind particle limit ", maxCount, " cut to ", MaxParticles, "!");
        maxCount = MaxParticles;
    }
    maxCount_ = std::max(maxCount, 0);
    boxMin_ = boxMin;
    boxMax_ = boxMax;
    particles_.clear();
    // Room for the whole population at once, so steps never reallocate; a smaller limit gives
    // the memory of a larger one back.
    if (particles_.capacity() > static_cast<std::size_t>(maxCount_) * 2)
        particles_.shrink_to_fit();
    // With room for 5000, a new limit of 2000 frees the old block first (5000 > 4000), while 3000
    // keeps it (5000 < 6000).
    particles_.reserve(static_cast<std::size_t>(maxCount_));
    colors_.clear();
    spawnPerStep_ = 1;
    spawnCounter_ = 0;
    stepCounter_ = 0;
}

void WindParticleSystem::setEnergyRange(const demomath::Range& range)
{
    // Written as a negation so that a NaN maximum is reported as well. The range is stored in
    // either case.
    if (!(range.maximum > 0.0f))
        Log::write("wind energy range ", range.minimum, " ", range.maximum, " gives the particles no life, they stay unseen!");
    energyRange_ = range;
}

void WindParticleSystem::setFixedColor(bool use, const demomath::Color3& color)
{
    useFixedColor_ = use;
    fixedColor_ = color;
}

// A fixed field that depends only on position, so neighbours are turned alike. Each component lies
// within −2 to 2; the origin gives (1, 1, 1).
demomath::Vector3 WindParticleSystem::turbulence(const demomath::Vector3& p)
{
    return demomath::Vector3(std::sin(15.0f * p.x) + std::cos(11.0f * p.y), std::cos(13.0f * p.z) + std::sin(19.0f * p.y),
                             std::cos(15.0f * p.x) + std::sin(12.0f * p.z));
}

bool WindParticleSystem::insideBox(const demomath::Vector3& p) const
{
    // Points on the faces count as inside.
    return !(p.x < boxMin_.x || p.y < boxMin_.y || p.z < boxMin_.z || p.x > boxMax_.x || p.y > boxMax_.y ||
             p.z > boxMax_.z);
}

void WindParticleSystem::respawn(WindParticle& particle)
{
    using demomath::randFloat;
    // The order of the draws is part of the algorithm: x, y, z, speed, jitter, energy, colour,
    // alpha.
    const float x = boxMin_.x + randFloat(1.0f) * (boxMax_.x - boxMin_.x);
    const float y = boxMin_.y + randFloat(1.0f) * (boxMax_.y - boxMin_.y);
    const float z = boxMin_.z + randFloat(1.0f) * (boxMax_.z - boxMin_.z);
    particle.position = demomath::Vector3(x, y, z);
    const float speed = speedRange_.random();
    // Tilts the common direction a little for each particle, so that they do not all fly in
    // parallel.
    const demomath::Vector3 jitter = demomath::randOnSphere(1.0f) * JitterRadius;
    const demomath::Matrix3 rotation(jitter.x, jitter.y, jitter.z);
    particle.velocity = (direction_ * rotation) * speed;
    particle.energy = energyRange_.random();
    particle.maxEnergy = particle.energy;
    // The fixed colour comes first, then a random palette entry; white stands in for an empty
    // palette and avoids a modulo by zero.
    if (useFixedColor_ || colors_.empty())
        particle.color = useFixedColor_ ? fixedColor_ : demomath::Color3(1.0f, 1.0f, 1.0f);
    else
        particle.color = colors_[static_cast<std::size_t>(demomath::rand()) % colors_.size()];
    particle.baseAlpha = alphaRange_.random();
    // Handing out the groups in turn keeps them about equal in size, so each step has a similar
    // share of turbulence work.
    particle.group = spawnCounter_;
    spawnCounter_ = (spawnCounter_ + 1) % 4;
}

void WindParticleSystem::step()
{
    for (WindParticle& particle : particles_) {
        // Checked before the move, so a particle that runs out or leaves the box in this step is
        // replaced at the start of the next one.
        if (particle.energy < 0.0f || !insideBox(particle.position))
            respawn(particle);
        particle.energy -= EnergyPerStep;
        particle.position += particle.velocity;
        // Born without energy (a zero or negative range), a particle is at its end and unseen
        // rather than NaN.
        particle.age = particle.maxEnergy > 0.0f ? 1.0f - particle.energy / particle.maxEnergy : 1.0f;
        // Half a sine wave over the life: with maxEnergy 2 and energy 1.5 the age is 0.25 and
        // alpha is 0.71 of the peak. Starting and ending at zero hides the jump of a rebirth.
        particle.alpha = particle.maxEnergy > 0.0f ? std::sin(particle.age * demomath::PI) * particle.baseAlpha : 0.0f;
        // The position has already moved, so the turned velocity takes effect in the next step.
        if (particle.group == stepCounter_) {
            const demomath::Matrix3 turn(turbulence(particle.position) * TurbulenceScale);
            particle.velocity = particle.velocity * turn;
        }
    }
    // Runs after the loop, so a newcomer is not moved yet; its alpha is still 0 and it stays
    // unseen until the next step.
    for (int i = 0; i < spawnPerStep_; ++i) {
        if (static_cast<int>(particles_.size()) >= maxCount_)
            break;
        WindParticle particle;
        respawn(particle);
        particles_.push_back(particle);
    }
    stepCounter_ = (stepCounter_ + 1) % 4;
}

// Leaves blending and point smoothing on and the depth test off, so whatever draws next has to set
// the state it needs.
void WindParticleSystem::draw() const
{
    setScaledPointSize(pointSize_);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_POINTS);
    for (const WindParticle& particle : particles_) {
        glColor4f(particle.color.r, particle.color.g, particle.color.b, particle.alpha);
        glVertex3f(particle.position.x, particle.position.y, particle.position.z);
    }
    glEnd();
}

// Reads from the namespace the caller has selected. The ranges are replaced, but the colours are
// appended to those already there.
void WindParticleSystem::readParams(Params& params)
{
    setSpeedRange(params.getRange("windspeed"));
    setAlphaRange(params.getRange("windalpha"));
    setEnergyRange(params.getRange("windenergy"));
    addColor(params.getColor3("windcolor1"));
    addColor(params.getColor3("windcolor2"));
    addColor(params.getColor3("windcolor3"));
}

} // namespace democore
