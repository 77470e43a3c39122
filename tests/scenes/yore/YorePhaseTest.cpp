// The scene's parts by cuts passed: moon, shore, the moon sinking, shore, then holding; each
// part's camera path from the script's base values.
#include "scenes/yore/YorePhase.h"

#include <gtest/gtest.h>

using namespace democore;
using demomath::Vector3;

namespace {

// The part number stops at 3 while the cuts go on: from the fourth cut the phase reports part 3
// with holds set, and 9 cuts give the same as 4. Feedback set 1 goes with the moon parts and set 2
// with the shore parts.
TEST(YorePhase, PartsByCutsPassed)
{
    struct Case {
        int cuts;
        bool moon;
        int feedbackSet;
        bool holds;
        int part;
    };
    const Case cases[] = {
        {0, true, 1, false, 0}, {1, false, 2, false, 1}, {2, true, 1, false, 2},
        {3, false, 2, false, 3}, {4, false, 2, true, 3},  {9, false, 2, true, 3},
    };
    for (const Case& c : cases) {
        const YorePhase phase = YorePhase::forCuts(c.cuts);
        EXPECT_EQ(phase.moon, c.moon) << c.cuts;
        EXPECT_EQ(phase.feedbackSet(), c.feedbackSet) << c.cuts;
        EXPECT_EQ(phase.holds, c.holds) << c.cuts;
        EXPECT_EQ(phase.cuts, c.part) << c.cuts;
    }
}

// Position and target start from the same base here, so whatever separates them in a row is the
// part's own movement. With p = 0.5 the first moon part goes from z = 3 to 3 − 15 = −12, and the
// shore part from x = 1 to 1 − 5 = −4 while its target rises from y = 2 to 3.
TEST(YorePhase, EachPartMovesItsCameraItsOwnWay)
{
    const Vector3 base(1.0f, 2.0f, 3.0f);
    const float p = 0.5f;
    struct Case {
        int cuts;
        Vector3 position;
        Vector3 target;
    };
    const Case cases[] = {
        {0, {1.0f, 2.0f, -12.0f}, {1.0f, 2.0f, 3.0f}},
        {1, {-4.0f, 2.0f, 3.0f}, {1.0f, 3.0f, 3.0f}},
        {2, {1.0f, -1.0f, -7.0f}, {1.0f, -3.0f, -7.0f}},
        {3, {-4.0f, 2.0f, 3.0f}, {1.0f, 3.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        const YorePhase phase = YorePhase::forCuts(c.cuts);
        const Vector3 position = phase.cameraPosition(base, p);
        const Vector3 target = phase.cameraTarget(base, p);
        EXPECT_FLOAT_EQ(position.x, c.position.x) << c.cuts;
        EXPECT_FLOAT_EQ(position.y, c.position.y) << c.cuts;
        EXPECT_FLOAT_EQ(position.z, c.position.z) << c.cuts;
        EXPECT_FLOAT_EQ(target.x, c.target.x) << c.cuts;
        EXPECT_FLOAT_EQ(target.y, c.target.y) << c.cuts;
        EXPECT_FLOAT_EQ(target.z, c.target.z) << c.cuts;
    }
}

} // namespace
