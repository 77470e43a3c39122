// The ground grid's line pairs, and the black a scene lays over its frame from its fade events
// and cut pulses.
#include "sync/SyncManager.h"
#include "render/VertexBatch.h"
#include "scenes/kit/BlackFade.h"
#include "scenes/kit/LineGrid.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

// Fills vertex batches with the grid and compares them with hand-worked corners, then moves the
// sync clock to chosen times and reads the black amount there. The grid tests use a fresh batch
// for each grid, while the fade test works on the shared SyncManager and clears it before and
// after, so no cue leaks between tests.
TEST(LineGrid, LinesAcrossBothAxesFromMinusExtentWhileBelowIt)
{
    VertexBatch batch;
    LineGrid::add(batch, 1.0f, 0.5f, -2.0f, demomath::Color3(0.5f, 0.25f, 1.0f), 0.3f);
    ASSERT_EQ(batch.runCount(), 1u);
    // d = -1, -0.5, 0, 0.5: four lines each way, as pairs.
    const auto& v = batch.vertices();
    ASSERT_EQ(v.size(), 16u);
    const float expected[][3] = {{-1.0f, -2.0f, -1.0f}, {-1.0f, -2.0f, 1.0f}, {-1.0f, -2.0f, -1.0f}, {1.0f, -2.0f, -1.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].z, expected[i][2]) << i;
    }
    // Each d adds four vertices, so 12 to 15 belong to the last one, d = 0.5.
    EXPECT_FLOAT_EQ(v[12].x, 0.5f);
    EXPECT_FLOAT_EQ(v[15].z, 0.5f);
    EXPECT_FLOAT_EQ(v[7].a, 0.3f);
    EXPECT_FLOAT_EQ(v[7].g, 0.25f);
}

TEST(LineGrid, AStepThatCannotMoveAddsNoLines)
{
    // 1e-30 is above zero but too small to change -10 in a float, so a loop adding it would stand
    // still; the line cap must bound it.
    for (const float step : {0.0f, -0.5f, 1e-30f}) {
        VertexBatch batch;
        LineGrid::add(batch, 10.0f, step, 0.0f, demomath::Color3(1.0f, 1.0f, 1.0f), 1.0f);
        EXPECT_LE(batch.vertices().size(), static_cast<std::size_t>(4 * LineGrid::MaxLines)) << step;
        if (step <= 0.0f) {
            EXPECT_TRUE(batch.vertices().empty()) << step;
        }
    }
}

TEST(BlackFade, SumsTheRestOfTheFadeInTheFadeOutAndTheCutPulse)
{
    SyncManager& sync = SyncManager::instance();
    sync.clear();
    sync.addEvent("scenefadein", Event(0, 1000));
    sync.addEvent("scenefadeout", Event(5000, 1000));
    TriggerSystem cuts;
    cuts.add(2000, 500);
    sync.addTriggers("cuts", cuts);
    struct Case {
        int t;
        float withoutCuts;
        float withCuts;
    };
    // At 250 ms a quarter of the fade-in has run, leaving 0.75; 2250 ms is halfway through the 500
    // ms cut.
    for (const Case c : {Case{250, 0.75f, 0.75f}, Case{2250, 0.0f, 0.5f}, Case{5500, 0.5f, 0.5f}}) {
        sync.clock().set(c.t);
        EXPECT_FLOAT_EQ(BlackFade::amount("scene"), c.withoutCuts) << c.t;
        EXPECT_FLOAT_EQ(BlackFade::amount("scene", "cuts"), c.withCuts) << c.t;
    }
    sync.clear();
}

} // namespace
