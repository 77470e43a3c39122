// The scene's parts by the cuts passed: camera path, feedback set, what is simulated and drawn,
// and how the wind looks.
#include "scenes/zived/MeadowPhase.h"

#include "core/math/VectorMatchers.h"

#include <gtest/gtest.h>

using democore::MeadowPhase;
using demomath::Vector3;

namespace {

// One row of the table: the number of cuts goes in, the other fields are what forCuts() must
// answer. There is no column for fixedWindColor, because the test derives it from flowers.
struct PhaseCase {
    int cuts;
    int feedbackSet;
    bool flowers;
    bool caustics;
    float windPointSize;
    float grassTime;
    Vector3 windColor;
    // The camera at p = 0.5 from the base (1, 2, 3).
    Vector3 camera;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PhaseCase for a failure to name its cuts.
void PrintTo(const PhaseCase& c, std::ostream* os)
{
    *os << "after " << c.cuts << " cuts";
}

class MeadowPhaseTable : public testing::TestWithParam<PhaseCase> {};

TEST_P(MeadowPhaseTable, GivesTheCameraFeedbackSetAndWhatIsShown)
{
    const PhaseCase& c = GetParam();
    const MeadowPhase phase = MeadowPhase::forCuts(c.cuts);
    EXPECT_EQ(phase.feedbackSet, c.feedbackSet);
    EXPECT_EQ(phase.flowers, c.flowers);
    EXPECT_EQ(phase.caustics, c.caustics);
    // The wind keeps a fixed colour exactly in the parts without flowers, here after 1 and 3 cuts.
    EXPECT_EQ(phase.fixedWindColor, !c.flowers);
    EXPECT_EQ(phase.windPointSize, c.windPointSize);
    EXPECT_EQ(phase.grassTime, c.grassTime);
    EXPECT_VEC_NEAR(Vector3(phase.windColor.r, phase.windColor.g, phase.windColor.b), c.windColor, 0.0f);
    // The settings above must match exactly, but the camera is a sum of float terms and gets a
    // small tolerance.
    EXPECT_VEC_NEAR(phase.cameraPosition(Vector3(1.0f, 2.0f, 3.0f), 0.5f), c.camera, 1e-5f);
}

// Every part first moves the base by (-4.5 p, -3.5 p, 0): (-1.25, 0.25, 3) at p = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cuts, MeadowPhaseTable,
    testing::Values(PhaseCase{0, 1, true, false, 1.0f, 1.0f, {1, 1, 1}, {-1.25f, 0.25f - 12.5f, 3.0f - 10.0f}},
                    PhaseCase{1, 2, false, false, 2.5f, 1.0f, {1, 0.6f, 0.4f}, {-1.25f - 3.75f, 0.25f - 9.0f, 6.0f}},
                    PhaseCase{2, 3, true, true, 1.0f, 1.0f, {1, 1, 1}, {-1.25f, 0.25f, 3.0f}},
                    PhaseCase{3, 4, false, false, 2.5f, 1.5f, {0.4f, 0.6f, 1.0f},
                              {-1.25f + 3.75f, 0.25f - 4.0f, 3.0f + 5.0f + 6.25f + 3.0f}},
                    PhaseCase{4, 0, true, false, 1.0f, 1.0f, {1, 1, 1}, {-1.25f, 0.25f, 3.0f}},
                    PhaseCase{9, 0, true, false, 1.0f, 1.0f, {1, 1, 1}, {-1.25f, 0.25f, 3.0f}}));

TEST(MeadowPhaseCamera, MovesWithThePositionInsideAPart)
{
    const MeadowPhase grass = MeadowPhase::forCuts(1);
    // A base of zero leaves the movement alone. At p = 0.25 the sideways term 15 (p - 0.25) is
    // zero, so x is just -4.5 * 0.25 = -1.125. By p = 0.5 that term has grown to 3.75.
    const Vector3 start = grass.cameraPosition(Vector3(), 0.25f);
    const Vector3 end = grass.cameraPosition(Vector3(), 0.5f);
    // x: -4.5 p - 15 (p - 0.25); y: -3.5 p - 9; z: +3.
    EXPECT_VEC_NEAR(start, Vector3(-1.125f, -9.875f, 3.0f), 1e-5f);
    EXPECT_VEC_NEAR(end, Vector3(-2.25f - 3.75f, -10.75f, 3.0f), 1e-5f);
}

} // namespace
