// Where the sync plot puts things for a small script, and which edges it reports off the beat.
#include "OffBeatReport.h"
#include "PlotLayout.h"
#include "SyncPlotFixture.h"

#include "app/DemoLoads.h"
#include "app/DemoTimeline.h"
#include "sync/SyncManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace syncplot;
using democore::SyncManager;
using democore::SyncTimeline;

namespace {

class PlotLayoutTest : public ::testing::Test {
protected:
    SyncTimeline load(bool offBeat, int from = 0, int to = 4000)
    {
        syncplottest::writeText("data/script.txt", syncplottest::script(offBeat));
        LogCapture quiet;
        democore::loadScript("data/script.txt");
        return SyncTimeline::build(SyncManager::instance(), democore::DemoTimeline::spans(), from, to);
    }
    void TearDown() override { SyncManager::instance().clear(); }
};

TEST_F(PlotLayoutTest, BeatsEventsAndTicksSitWhereTheirTimesAre)
{
    const auto timeline = load(true);
    const PlotLayout layout(timeline, 600, true, true);
    EXPECT_EQ(layout.width(), 600);
    EXPECT_DOUBLE_EQ(layout.unit(), 1.0);
    const double left = layout.plotLeft();
    const double width = layout.plotRight() - left;
    ASSERT_GT(width, 300.0);
    EXPECT_DOUBLE_EQ(layout.x(0), left);
    EXPECT_DOUBLE_EQ(layout.x(1000), left + width / 4.0);
    EXPECT_DOUBLE_EQ(layout.x(4000), layout.plotRight());

    // Rows top to bottom: title, legend, cues, track, scenes, grid, events, triggers, axis.
    EXPECT_LT(layout.legend().bottom(), layout.sections().y + 1e-9);
    EXPECT_LT(layout.phases().bottom(), layout.waveform().y);
    EXPECT_LT(layout.waveform().bottom(), layout.spectrogram().y);
    EXPECT_LT(layout.spectrogram().bottom(), layout.scenes().y);
    EXPECT_LE(layout.scenes().bottom(), layout.grid().y);
    ASSERT_EQ(layout.eventRows().size(), 2u);
    ASSERT_EQ(layout.triggerRows().size(), 1u);
    EXPECT_LE(layout.grid().bottom(), layout.eventRows()[0].y);
    EXPECT_LT(layout.triggerRows()[0].bottom(), layout.axis().y);
    EXPECT_GE(layout.height(), layout.axis().bottom());

    // Events top to bottom as they start: "late" (1030) above "onbeat" (2000), though the
    // timeline holds them by name.
    ASSERT_EQ(timeline.ramps()[0].name, "late");
    EXPECT_EQ(layout.eventOrder(), (std::vector<int>{0, 1}));

    const auto report = OffBeatReport::build(timeline);
    ASSERT_EQ(report.items().size(), 2u);
    const auto late = layout.mark(report.items()[0]);
    ASSERT_TRUE(late);
    EXPECT_DOUBLE_EQ(late->x, left + width * 1030.0 / 4000.0);
    EXPECT_DOUBLE_EQ(late->top, layout.eventRows()[0].y);
    const auto hit = layout.mark(report.items()[1]);
    ASSERT_TRUE(hit);
    EXPECT_DOUBLE_EQ(hit->x, left + width * 1520.0 / 4000.0);
    EXPECT_DOUBLE_EQ(hit->bottom, layout.triggerRows()[0].bottom());

    // A labelled second under the plot, one every second at this width.
    ASSERT_EQ(layout.axisTicks().size(), 5u);
    EXPECT_EQ(layout.axisTicks()[1].label, "1 s");
    EXPECT_DOUBLE_EQ(layout.axisTicks()[1].x, layout.x(1000));
}

TEST_F(PlotLayoutTest, RowsWithoutTrackOrCuesAreLeftOutAndWidePlotsScaleUp)
{
    const auto timeline = load(false);
    const PlotLayout full(timeline, 600, true, true);
    const PlotLayout bare(timeline, 600, false, false);
    EXPECT_TRUE(bare.sections().empty());
    EXPECT_TRUE(bare.waveform().empty());
    EXPECT_TRUE(bare.spectrogram().empty());
    EXPECT_LT(bare.height(), full.height());
    EXPECT_DOUBLE_EQ(bare.x(2000), (bare.plotLeft() + bare.plotRight()) / 2.0);

    const PlotLayout wide(timeline, 3200, true, true);
    EXPECT_DOUBLE_EQ(wide.unit(), 2.0);
    EXPECT_NEAR(wide.eventRows()[0].h, 2.0 * full.eventRows()[0].h, 1e-9);
}

// Each flash report has a row of its own, stacked between the events and the trigger lists in
// the order given; reports past what the plot has room for are left out.
TEST_F(PlotLayoutTest, FlashRowsStackBetweenEventsAndTriggers)
{
    const auto timeline = load(false);
    const PlotLayout none(timeline, 600, true, true);
    struct Case {
        int reports;
        std::size_t rows;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {PlotLayout::MaxFlashRows + 1, PlotLayout::MaxFlashRows}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reports);
        const PlotLayout layout(timeline, 600, true, true, c.reports);
        const auto& rows = layout.flashRows();
        ASSERT_EQ(rows.size(), c.rows);
        double above = layout.eventRows().back().bottom();
        for (const Box& row : rows) {
            EXPECT_GT(row.y, above); // clear of the events, or of the row above
            EXPECT_DOUBLE_EQ(row.h, rows.front().h);
            EXPECT_GT(row.h, layout.eventRows().back().h);
            EXPECT_DOUBLE_EQ(row.x, layout.plotLeft());
            EXPECT_DOUBLE_EQ(row.right(), layout.plotRight());
            above = row.bottom();
        }
        EXPECT_LT(above, layout.triggerRows().front().y);
        EXPECT_LT(layout.triggerRows().back().bottom(), layout.axis().y);
        EXPECT_GE(layout.height(), layout.axis().bottom());
        // The rows make the image taller; what is above them stays where it was.
        EXPECT_EQ(layout.height() > none.height(), c.rows > 0);
        EXPECT_DOUBLE_EQ(layout.eventRows().back().y, none.eventRows().back().y);
    }
}

// Where the pixel budget holds the sizes back, the flash rows are paid for in a smaller unit
// like every other row, not in pixels past the budget.
TEST_F(PlotLayoutTest, FlashRowsCountAgainstThePixelBudget)
{
    auto& sync = SyncManager::instance();
    sync.clear();
    for (int i = 0; i < 40; ++i)
        sync.addEvent("e" + std::to_string(i), democore::Event(i * 50, 50));
    const auto timeline = SyncTimeline::build(sync, {}, 0, 4000);
    const PlotLayout without(timeline, 20000, true, true);
    const PlotLayout with(timeline, 20000, true, true, 2);
    ASSERT_GT(without.unit(), 1.0);
    ASSERT_LT(without.unit(), PlotLayout::MaxUnit); // the budget, not the width, sets the unit
    EXPECT_LT(with.unit(), without.unit());
    for (const PlotLayout* layout : {&without, &with}) {
        SCOPED_TRACE(layout->flashRows().size());
        // The height is rounded up to whole pixels: one row of them past the budget at most.
        EXPECT_LE(static_cast<double>(layout->width()) * layout->height(), PlotLayout::MaxPixels + layout->width());
        EXPECT_GT(static_cast<double>(layout->width()) * layout->height(), 0.95 * PlotLayout::MaxPixels);
    }
}

TEST_F(PlotLayoutTest, RowsPastTheLimitAreCountedNotDrawn)
{
    auto& sync = SyncManager::instance();
    sync.clear();
    const int events = PlotLayout::MaxEventRows + 5;
    for (int i = 0; i < events; ++i)
        sync.addEvent("e" + std::to_string(i), democore::Event(i * 10, 10));
    const auto timeline = SyncTimeline::build(sync, {}, 0, 4000);
    const PlotLayout layout(timeline, 600, false, false);
    EXPECT_EQ(layout.eventRows().size(), static_cast<std::size_t>(PlotLayout::MaxEventRows));
    EXPECT_EQ(layout.hiddenEvents(), 5);

    // So many rows at the widest width would pass the pixel budget: the sizes stay the base ones.
    const PlotLayout widest(timeline, 20000, true, true);
    EXPECT_DOUBLE_EQ(widest.unit(), 1.0);
    EXPECT_EQ(widest.height(), PlotLayout(timeline, 1000, true, true).height());
}

TEST_F(PlotLayoutTest, ReportTellsEachOffBeatEdgeOnce)
{
    auto timeline = load(true);
    auto report = OffBeatReport::build(timeline);
    ASSERT_EQ(report.items().size(), 2u);
    EXPECT_EQ(OffBeatReport::line(report.items()[0]), "off beat: event late start 1030 ms (30 ms late)");
    EXPECT_EQ(OffBeatReport::line(report.items()[1]), "off beat: trigger hits 1520 ms (20 ms late)");
    // Edges: late 1030/1500, onbeat 2000/3000; ticks 500, 1520, 3000.
    EXPECT_EQ(report.summary(), "2 of 7 event edges and triggers off the beat");

    SyncManager::instance().addEvent("early", democore::Event(1980, 0));
    timeline = SyncTimeline::build(SyncManager::instance(), {}, 0, 4000);
    report = OffBeatReport::build(timeline);
    ASSERT_EQ(report.items().size(), 3u); // a zero-length event has one edge
    EXPECT_EQ(OffBeatReport::line(report.items()[0]), "off beat: event early start 1980 ms (20 ms early)");

    // Edges outside the range are not counted.
    timeline = load(true, 1500, 4000);
    EXPECT_EQ(OffBeatReport::build(timeline).summary(), "1 of 5 event edges and triggers off the beat");

    EXPECT_TRUE(OffBeatReport::build(load(false)).items().empty());
}

} // namespace
