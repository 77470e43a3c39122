// WindParticleSystem: point particles born at random inside a box, flying along a common
// direction with a little random spread, curled on every fourth step by a cheap trigonometric
// turbulence, fading in and out over their life and reborn when they die or leave the box.
// The owner configures it in its init, calls step() from its 10 ms update steps and draw() when
// it draws. Everything but draw() is plain arithmetic and runs without GL.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Range.h"
#include "core/math/Vector3.h"
#include "scenes/WindParticle.h"

#include <vector>

namespace democore {

class Params;

class WindParticleSystem {
public:
    // The most particles any system keeps; a larger maxCount is cut to this (with a log line),
    // a negative one counts as 0.
    static constexpr int MaxParticles = 100000;

    // Stores the limit and the box, removes every particle and colour, one new particle per step.
    // The turbulence group counters start again at 0.
    void reset(int maxCount, const demomath::Vector3& boxMin, const demomath::Vector3& boxMax);
    // Common flight direction; not normalised, its length multiplies every speed.
    void setDirection(const demomath::Vector3& direction) { direction_ = direction; }
    void setSpeedRange(const demomath::Range& range) { speedRange_ = range; }
    void setAlphaRange(const demomath::Range& range) { alphaRange_ = range; }
    // A range that gives no positive energy (0 0 is also what a missing range reads as) is
    // reported; its particles live no step and stay unseen.
    void setEnergyRange(const demomath::Range& range);
    // Handed to setScaledPointSize when drawing.
    void setPointSize(float size) { pointSize_ = size; }
    // Reborn particles take color when use is true, else a random entry of the colour list.
    void setFixedColor(bool use, const demomath::Color3& color);
    void addColor(const demomath::Color3& color) { colors_.push_back(color); }
    // The speed, alpha and energy ranges ("windspeed", "windalpha", "windenergy") and the three
    // colours ("windcolor1" to "windcolor3") of the current namespace, in that order.
    void readParams(Params& params);
    // New particles per step while below the limit (reset sets 1).
    void setSpawnPerStep(int count) { spawnPerStep_ = count; }

    // One simulation step: age, move and turn the live particles (rebirth of the dead and the
    // escaped first), then add up to spawnPerStep new ones while below the limit.
    void step();
    // One additive GL point list in list order. Leaves blending on (SRC_ALPHA, ONE), point
    // smoothing on, the depth test and 2D texturing off.
    void draw() const;

    const std::vector<WindParticle>& particles() const { return particles_; }
    int maxCount() const { return maxCount_; }
    const demomath::Vector3& boxMin() const { return boxMin_; }
    const demomath::Vector3& boxMax() const { return boxMax_; }
    const demomath::Vector3& direction() const { return direction_; }
    const std::vector<demomath::Color3>& colors() const { return colors_; }
    bool usesFixedColor() const { return useFixedColor_; }
    int spawnPerStep() const { return spawnPerStep_; }
    float pointSize() const { return pointSize_; }
    // The group the next reborn particle joins, and the group the next step turns.
    int spawnCounter() const { return spawnCounter_; }
    int stepCounter() const { return stepCounter_; }

    // The curl field: (sin 15x + cos 11y, cos 13z + sin 19y, cos 15x + sin 12z).
    static demomath::Vector3 turbulence(const demomath::Vector3& p);
    // True when p lies inside the box or on its boundary on every axis.
    bool insideBox(const demomath::Vector3& p) const;

private:
    void respawn(WindParticle& particle);

    bool useFixedColor_ = false;
    demomath::Color3 fixedColor_;
    std::vector<demomath::Color3> colors_;
    int spawnPerStep_ = 1;
    float pointSize_ = 1.0f;
    demomath::Range speedRange_;
    demomath::Range alphaRange_;
    demomath::Range energyRange_;
    demomath::Vector3 direction_;
    demomath::Vector3 boxMin_;
    demomath::Vector3 boxMax_;
    int maxCount_ = 0;
    std::vector<WindParticle> particles_;

    // Per system rather than shared by all systems: only one system steps at a time in the demo,
    // and a system then repeats its particles however often it is reset.
    int spawnCounter_ = 0;
    int stepCounter_ = 0;
};

} // namespace democore
