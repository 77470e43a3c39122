// Wind particles without GL: birth inside the box, one new particle per step up to the limit,
// rebirth below zero energy and outside the box (the boundary counts as inside), the
// turbulence turning each group on every fourth step, and the draw order of rebirth.
#include "scenes/WindParticleSystem.h"

#include "core/math/MathUtils.h"
#include "core/math/Matrix3.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace democore;
using demomath::Color3;
using demomath::Range;
using demomath::Vector3;

namespace {

// Compares exactly, without a tolerance. That works where a test repeats the same float operations
// in the same order as the particle system; a reordered formula may differ in the last bit and
// fail.
bool sameVector(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Gives each test a filled-in system of at most ten particles in a wide box, with three colours to
// choose from. Tests that need full control over a single particle reset it again, or use
// standStill.
class WindTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The random generator is shared by the whole program, so it is seeded here to keep a
        // test's result independent of which tests ran before it.
        demomath::srand(1234);
        // reset has to come first: it drops the colours and sets the spawn rate back to 1, so
        // anything of that kind set earlier would be lost.
        wind.reset(10, Vector3(-20.0f, -2.0f, -20.0f), Vector3(20.0f, 20.0f, 20.0f));
        wind.setDirection(Vector3(1.0f, -1.0f, 0.0f));
        wind.setSpeedRange(Range(0.01f, 0.03f));
        wind.setAlphaRange(Range(0.2f, 0.6f));
        wind.setEnergyRange(Range(1.5f, 3.5f));
        wind.addColor(Color3(1.0f, 0.0f, 0.0f));
        wind.addColor(Color3(0.0f, 1.0f, 0.0f));
        wind.addColor(Color3(0.0f, 0.0f, 1.0f));
    }

    // A particle that stays where it is born: no speed, and a long or chosen life.
    void standStill(const Vector3& boxMin, const Vector3& boxMax, float energy)
    {
        wind.reset(1, boxMin, boxMax);
        // With zero speed the velocity is the zero vector, and turning it leaves it zero, so the
        // particle cannot leave the box.
        wind.setSpeedRange(Range(0.0f, 0.0f));
        // Equal ends make the drawn energy a known value whatever the random number is.
        wind.setEnergyRange(Range(energy, energy));
        // reset has emptied the colour list, so a fixed colour stands in for it.
        wind.setFixedColor(true, Color3(1.0f, 1.0f, 1.0f));
    }

    WindParticleSystem wind;
};

TEST_F(WindTest, ResetEmptiesTheSystemAndSpawnsOnePerStep)
{
    // A rate other than 1 and one step leave particles, colours and both counters non-zero, so
    // that each value checked after reset has really been changed by it.
    wind.setSpawnPerStep(3);
    wind.step();
    ASSERT_EQ(wind.particles().size(), 3u);
    wind.reset(4, Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(wind.particles().empty());
    EXPECT_TRUE(wind.colors().empty());
    EXPECT_EQ(wind.spawnPerStep(), 1);
    EXPECT_EQ(wind.maxCount(), 4);
    EXPECT_EQ(wind.stepCounter(), 0);
    EXPECT_EQ(wind.spawnCounter(), 0);
}

TEST_F(WindTest, GrowsByOneParticlePerStepUpToTheLimit)
{
    // Runs five steps past the limit of 10 to see that the count stays there.
    for (int i = 1; i <= 15; ++i) {
        wind.step();
        EXPECT_EQ(wind.particles().size(), static_cast<std::size_t>(std::min(i, 10))) << "step " << i;
    }
}

TEST_F(WindTest, SpawnPerStepStopsAtTheLimit)
{
    wind.setSpawnPerStep(4);
    wind.step();
    wind.step();
    EXPECT_EQ(wind.particles().size(), 8u);
    // Only two places are left after 4 + 4, so this step adds 2 instead of 4.
    wind.step();
    EXPECT_EQ(wind.particles().size(), 10u);
}

TEST_F(WindTest, NewParticlesAreBornInsideTheBoxAndNotMovedInTheirFirstStep)
{
    for (int i = 0; i < 10; ++i)
        wind.step();
    for (const WindParticle& p : wind.particles()) {
        EXPECT_TRUE(wind.insideBox(p.position));
        EXPECT_GE(p.baseAlpha, 0.2f);
        EXPECT_LT(p.baseAlpha, 0.6f);
        EXPECT_GE(p.maxEnergy, 1.5f);
        EXPECT_LT(p.maxEnergy, 3.5f);
    }
    // New particles are appended, so the last one was born in the tenth step. Full energy and age
    // 0 show that the step which creates a particle does not also age it.
    const WindParticle newest = wind.particles().back();
    EXPECT_EQ(newest.energy, newest.maxEnergy);
    EXPECT_EQ(newest.age, 0.0f);
    EXPECT_EQ(newest.alpha, 0.0f);
}

TEST_F(WindTest, RebirthDrawsInTheSpecifiedOrder)
{
    wind.reset(1, Vector3(-1.0f, -2.0f, -3.0f), Vector3(1.0f, 2.0f, 3.0f));
    wind.setDirection(Vector3(1.0f, -1.0f, 0.0f));
    wind.setSpeedRange(Range(0.01f, 0.03f));
    wind.setAlphaRange(Range(0.2f, 0.6f));
    wind.setEnergyRange(Range(1.5f, 3.5f));
    for (const Color3& c : {Color3(1, 0, 0), Color3(0, 1, 0), Color3(0, 0, 1)})
        wind.addColor(c);

    // The draws below repeat those of a birth in their order: x, y, z, speed, jitter, energy,
    // colour, base alpha. Adding, dropping or swapping a draw in the system shifts the values
    // after it and fails this test.
    demomath::srand(77);
    const float x = -1.0f + demomath::randFloat(1.0f) * 2.0f;
    const float y = -2.0f + demomath::randFloat(1.0f) * 4.0f;
    const float z = -3.0f + demomath::randFloat(1.0f) * 6.0f;
    const float speed = Range(0.01f, 0.03f).random();
    // The jitter is a vector of length 0.1 whose components serve as the rotation angles. The
    // direction is turned by them first and scaled by the speed afterwards.
    const Vector3 jitter = demomath::randOnSphere(1.0f) * 0.1f;
    const Vector3 velocity = (Vector3(1.0f, -1.0f, 0.0f) * demomath::Matrix3(jitter.x, jitter.y, jitter.z)) * speed;
    const float energy = Range(1.5f, 3.5f).random();
    const int colour = demomath::rand() % 3;
    const float baseAlpha = Range(0.2f, 0.6f).random();

    demomath::srand(77);
    // The first step only gives birth and does not move the particle, so its position is still the
    // one drawn.
    wind.step();
    ASSERT_EQ(wind.particles().size(), 1u);
    const WindParticle& p = wind.particles()[0];
    EXPECT_TRUE(sameVector(p.position, Vector3(x, y, z)));
    EXPECT_TRUE(sameVector(p.velocity, velocity));
    EXPECT_EQ(p.energy, energy);
    EXPECT_EQ(p.maxEnergy, energy);
    const Color3 expected = colour == 0 ? Color3(1, 0, 0) : colour == 1 ? Color3(0, 1, 0) : Color3(0, 0, 1);
    EXPECT_EQ(p.color.r, expected.r);
    EXPECT_EQ(p.color.g, expected.g);
    EXPECT_EQ(p.color.b, expected.b);
    EXPECT_EQ(p.baseAlpha, baseAlpha);
    // The group is the spawn counter's value before the birth advances it, hence group 0 while the
    // counter already reads 1.
    EXPECT_EQ(p.group, 0);
    EXPECT_EQ(wind.spawnCounter(), 1);
}

TEST_F(WindTest, AgeAndAlphaFollowTheEnergy)
{
    standStill(Vector3(-1, -1, -1), Vector3(1, 1, 1), 2.0f);
    wind.setAlphaRange(Range(0.5f, 0.5f));
    wind.step(); // born
    for (int i = 1; i <= 100; ++i) {
        wind.step();
        const WindParticle& p = wind.particles()[0];
        // Reads the energy back instead of computing it, since repeated subtraction of 0.01
        // gathers rounding error.
        const float energy = p.energy;
        EXPECT_FLOAT_EQ(p.age, 1.0f - energy / 2.0f);
        EXPECT_FLOAT_EQ(p.alpha, std::sin(p.age * demomath::PI) * 0.5f);
    }
    // Halfway through its life the particle is at its peak alpha.
    EXPECT_NEAR(wind.particles()[0].alpha, 0.5f, 1e-4f);
}

TEST_F(WindTest, FixedColourReplacesTheColourList)
{
    wind.setFixedColor(true, Color3(1.0f, 0.6f, 0.4f));
    for (int i = 0; i < 5; ++i)
        wind.step();
    for (const WindParticle& p : wind.particles()) {
        EXPECT_EQ(p.color.r, 1.0f);
        EXPECT_EQ(p.color.g, 0.6f);
        EXPECT_EQ(p.color.b, 0.4f);
    }
}

TEST_F(WindTest, EnergyExactlyZeroLivesOneMoreStepAndBelowZeroIsReborn)
{
    standStill(Vector3(-1, -1, -1), Vector3(1, 1, 1), 0.01f);
    wind.step(); // born with energy 0.01
    wind.step(); // energy 0.01 - 0.01 = 0 exactly
    // Exact equality is possible because the same float value is subtracted from itself.
    ASSERT_EQ(wind.particles()[0].energy, 0.0f);
    EXPECT_EQ(wind.particles()[0].age, 1.0f);
    wind.step(); // energy 0 is not below 0: no rebirth, energy falls to -0.01
    EXPECT_LT(wind.particles()[0].energy, 0.0f);
    // Energy is -0.01 of a maximum of 0.01, so age is 1 + 1 = 2: age is not limited to 1 during
    // this last step.
    EXPECT_FLOAT_EQ(wind.particles()[0].age, 2.0f);
    const int spawns = wind.spawnCounter();
    wind.step(); // below 0: reborn, energy 0.01 - 0.01 again
    // Unlike a particle newly added to the system, a reborn one is aged in the same step, so its
    // energy is already 0 and not 0.01.
    EXPECT_EQ(wind.particles()[0].energy, 0.0f);
    EXPECT_EQ(wind.particles()[0].age, 1.0f);
    // The spawn counter wraps at 4, and a rebirth advances it just as a first birth does.
    EXPECT_EQ(wind.spawnCounter(), (spawns + 1) % 4);
}

TEST_F(WindTest, AnEnergyRangeWithoutLifeIsReportedAndItsParticlesStayUnseen)
{
    struct Case {
        float minimum;
        float maximum;
    };
    // 0 0 is also what a missing range reads as.
    for (const Case c : {Case{0.0f, 0.0f}, Case{-2.0f, -1.0f}, Case{-1.0f, 0.0f}}) {
        LogCapture log;
        standStill(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f), 1.0f);
        // Set after standStill, which installs a valid range of its own and would otherwise
        // replace the one being tested.
        wind.setEnergyRange(Range(c.minimum, c.maximum));
        EXPECT_NE(log.text().find("gives the particles no life, they stay unseen!"), std::string::npos) << c.minimum << " " << c.maximum;
        for (int i = 0; i < 5; ++i) {
            wind.step();
            ASSERT_EQ(wind.particles().size(), 1u);
            const auto& p = wind.particles().front();
            // With a maximum energy of 0, dividing the energy by it would give 0/0, which is not a
            // number and would spread into alpha.
            EXPECT_FALSE(std::isnan(p.age)) << c.minimum << " " << c.maximum;
            EXPECT_EQ(p.alpha, 0.0f) << c.minimum << " " << c.maximum;
        }
    }
    LogCapture log;
    // A maximum above zero is enough to avoid the message, even when the minimum is 0.
    wind.setEnergyRange(Range(0.0f, 0.5f));
    EXPECT_EQ(log.text().find("no life"), std::string::npos);
}

TEST_F(WindTest, RebirthRecomputesAgeAndAlphaInTheSameStep)
{
    standStill(Vector3(-1, -1, -1), Vector3(1, 1, 1), 0.01f);
    wind.setAlphaRange(Range(0.5f, 0.5f));
    for (int i = 0; i < 4; ++i)
        wind.step(); // born, zero, below zero, reborn
    const WindParticle& p = wind.particles()[0];
    // The reborn particle has spent its whole 0.01 within the step, so its age is 1. Had age and
    // alpha not been computed again, age would still be 2 from the step before.
    EXPECT_FLOAT_EQ(p.age, 0.01f / 0.01f);
    EXPECT_NEAR(p.alpha, std::sin(demomath::PI) * 0.5f, 1e-6f);
}

TEST_F(WindTest, ABoundaryPositionCountsAsInside)
{
    // A box flat in every axis: every particle is born exactly on its boundary.
    standStill(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f), 5.0f);
    wind.step();
    ASSERT_TRUE(wind.insideBox(wind.particles()[0].position));
    for (int i = 1; i <= 50; ++i) {
        wind.step();
        // If the boundary counted as outside, each step would start with a rebirth and the energy
        // would stay at 4.99 instead of falling by 0.01 a step.
        EXPECT_NEAR(wind.particles()[0].energy, 5.0f - 0.01f * static_cast<float>(i), 1e-4f) << "step " << i;
    }
    EXPECT_EQ(wind.spawnCounter(), 1); // the one birth, no rebirth
}

TEST_F(WindTest, AParticleThatLeftTheBoxIsRebornOnTheNextStep)
{
    // The box is 0.5 wide along x and the speed is 1, so one move carries the particle out
    // wherever it was born; the jitter turns the direction too little to prevent it.
    wind.reset(1, Vector3(0.0f, -1.0f, -1.0f), Vector3(0.5f, 1.0f, 1.0f));
    wind.setDirection(Vector3(1.0f, 0.0f, 0.0f));
    wind.setSpeedRange(Range(1.0f, 1.0f));
    wind.setEnergyRange(Range(5.0f, 5.0f));
    wind.setAlphaRange(Range(1.0f, 1.0f));
    wind.setFixedColor(true, Color3(1, 1, 1));
    wind.step(); // born inside, not moved
    ASSERT_TRUE(wind.insideBox(wind.particles()[0].position));
    wind.step(); // inside: ages and moves out by about one unit
    EXPECT_FALSE(wind.insideBox(wind.particles()[0].position));
    EXPECT_FLOAT_EQ(wind.particles()[0].energy, 4.99f);
    wind.step(); // outside: reborn before it ages
    // Rebirth restores 5.0 and the ageing that follows takes 0.01. Without the rebirth the value
    // would be 4.98.
    EXPECT_FLOAT_EQ(wind.particles()[0].energy, 4.99f);
    EXPECT_EQ(wind.spawnCounter(), 2);
}

TEST_F(WindTest, OutsideOnAnyOneAxisIsOutside)
{
    wind.reset(1, Vector3(-1, -1, -1), Vector3(1, 1, 1));
    // Lies on two faces at once and still counts as inside.
    EXPECT_TRUE(wind.insideBox(Vector3(-1, 1, 0)));
    EXPECT_FALSE(wind.insideBox(Vector3(-1.0001f, 0, 0)));
    EXPECT_FALSE(wind.insideBox(Vector3(0, 1.0001f, 0)));
    EXPECT_FALSE(wind.insideBox(Vector3(0, 0, -1.0001f)));
    EXPECT_FALSE(wind.insideBox(Vector3(0, 0, 1.0001f)));
}

TEST_F(WindTest, MaxCountZeroKeepsTheSystemEmptyAndOnlyAdvancesTheStepCounter)
{
    wind.reset(0, Vector3(-1, -1, -1), Vector3(1, 1, 1));
    wind.setSpawnPerStep(5);
    for (int i = 1; i <= 6; ++i) {
        // One draw supplies a seed that puts the generator in a known state before the step. If
        // the step draws nothing, the next number equals the first one after that seed.
        const unsigned int before = static_cast<unsigned int>(demomath::rand());
        demomath::srand(before);
        wind.step();
        EXPECT_TRUE(wind.particles().empty());
        // The step counter runs 0 to 3 even with no particles, so after the fifth step it reads 1.
        EXPECT_EQ(wind.stepCounter(), i % 4);
        EXPECT_EQ(wind.spawnCounter(), 0);
        // No random draw was made.
        const unsigned int after = static_cast<unsigned int>(demomath::rand());
        demomath::srand(before);
        EXPECT_EQ(after, static_cast<unsigned int>(demomath::rand()));
    }
}

TEST_F(WindTest, LimitsAreBoundedByConstants)
{
    LogCapture log;
    // A negative limit becomes 0, which gives an empty system.
    wind.reset(-5, Vector3(), Vector3());
    EXPECT_EQ(wind.maxCount(), 0);
    wind.reset(WindParticleSystem::MaxParticles + 1, Vector3(), Vector3());
    EXPECT_EQ(wind.maxCount(), WindParticleSystem::MaxParticles);
    EXPECT_TRUE(log.contains("wind particle limit 100001 cut to 100000!"));
}

// A particle born in step k joins group k mod 4 and is turned only on the steps whose counter
// equals its group: every fourth step, the four groups in turn.
TEST_F(WindTest, TurbulenceTurnsEachGroupOnEveryFourthStep)
{
    wind.reset(4, Vector3(-100, -100, -100), Vector3(100, 100, 100));
    wind.setDirection(Vector3(1.0f, -1.0f, 0.0f));
    wind.setSpeedRange(Range(0.02f, 0.02f));
    // Energy 50 lasts for 5000 steps and the box is large against a step of about 0.03, which
    // keeps rebirth from replacing positions and groups during the comparison.
    wind.setEnergyRange(Range(50.0f, 50.0f));
    wind.setFixedColor(true, Color3(1, 1, 1));
    for (int i = 0; i < 4; ++i)
        wind.step();
    ASSERT_EQ(wind.particles().size(), 4u);
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(wind.particles()[static_cast<std::size_t>(g)].group, g);

    // Starts at 4 because the first four steps filled the system. Over these 20 steps each group
    // is turned five times, group 2 for example in steps 6, 10, 14, 18 and 22.
    for (int s = 4; s < 24; ++s) {
        // Read before the step, which advances the counter when it is done.
        const int turning = wind.stepCounter();
        EXPECT_EQ(turning, s % 4);
        // A copy of the whole list, since the step changes the particles in place.
        std::vector<WindParticle> before = wind.particles();
        wind.step();
        for (std::size_t i = 0; i < 4; ++i) {
            const WindParticle& now = wind.particles()[i];
            // The move uses the velocity from before the turn, and the turbulence is then taken at
            // the new position. Turning first would change both results.
            const Vector3 moved = before[i].position + before[i].velocity;
            EXPECT_TRUE(sameVector(now.position, moved));
            if (now.group == turning) {
                // Each turbulence component lies between -2 and 2, so the factor 0.01 keeps each
                // angle within 0.02.
                const demomath::Matrix3 turn(WindParticleSystem::turbulence(moved) * 0.01f);
                EXPECT_TRUE(sameVector(now.velocity, before[i].velocity * turn)) << "step " << s;
                // Makes sure a turn really happened; an identity matrix would pass the line above.
                EXPECT_FALSE(sameVector(now.velocity, before[i].velocity)) << "step " << s;
                // A rotation keeps the speed.
                EXPECT_NEAR(now.velocity.length(), before[i].velocity.length(), 1e-6f);
            } else {
                EXPECT_TRUE(sameVector(now.velocity, before[i].velocity)) << "step " << s << " group " << now.group;
            }
        }
    }
}

TEST_F(WindTest, TheDirectionsLengthMultipliesTheSpeed)
{
    // The direction is not normalised: at speed 0.02, length 1 gives a velocity of 0.02 and length
    // 3 gives 0.06.
    for (const float length : {1.0f, 3.0f}) {
        wind.reset(1, Vector3(-1, -1, -1), Vector3(1, 1, 1));
        wind.setDirection(Vector3(0.0f, -length, 0.0f));
        wind.setSpeedRange(Range(0.02f, 0.02f));
        wind.setEnergyRange(Range(5.0f, 5.0f));
        wind.setFixedColor(true, Color3(1, 1, 1));
        wind.step();
        EXPECT_NEAR(wind.particles()[0].velocity.length(), 0.02f * length, 1e-6f);
    }
}

TEST(WindTurbulence, IsTheTrigonometricField)
{
    // Three different values with mixed signs, so that a swapped axis, sine or factor shows in the
    // result.
    const Vector3 p(0.3f, -0.7f, 1.1f);
    const Vector3 t = WindParticleSystem::turbulence(p);
    EXPECT_FLOAT_EQ(t.x, std::sin(15.0f * 0.3f) + std::cos(11.0f * -0.7f));
    EXPECT_FLOAT_EQ(t.y, std::cos(13.0f * 1.1f) + std::sin(19.0f * -0.7f));
    EXPECT_FLOAT_EQ(t.z, std::cos(15.0f * 0.3f) + std::sin(12.0f * 1.1f));
}

} // namespace
