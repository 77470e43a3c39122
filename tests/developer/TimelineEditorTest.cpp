// The strip as a sync editor without GL: the view's zoom and scroll, snapping to the beat's parts,
// what lies under a pixel at several zooms and window sizes, and drags, clicks, adds, deletes and
// taps through a history over stores of the test's own, undone and saved as the script's lines.
#include "developer/TimelineEditor.h"

#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "support/LogCapture.h"
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace democore;
using Kind = TimelineEditor::Hit::Kind;

namespace {

float narrowType(const std::string& text) { return 0.5f * static_cast<float>(text.size()); }

TEST(StripViewTest, ZoomsAroundTheAnchorScrollsAndFollowsInsideTheSpan)
{
    StripView view;
    view.setSpan(100000, 2000);
    EXPECT_FALSE(view.zoomed());
    view.zoom(4.0, 25000); // the time under the pointer keeps its place: a quarter of the way in
    EXPECT_TRUE(view.zoomed());
    EXPECT_NEAR(view.width(), 100000 / std::pow(StripView::StepFactor, 4.0), 1e-6);
    EXPECT_NEAR((25000 - view.from()) / view.width(), 0.25, 1e-9);
    view.zoom(100.0, 25000);
    EXPECT_DOUBLE_EQ(view.width(), 2000.0); // a few beats at the closest
    view.scroll(-1e9);
    EXPECT_DOUBLE_EQ(view.from(), 0.0);
    view.scroll(1e9);
    EXPECT_DOUBLE_EQ(view.to(), 100000.0);
    view.follow(50000); // out of view: back in, near the left
    EXPECT_NEAR(view.from(), 50000 - StripView::FollowLead * 2000, 1e-9);
    view.follow(50500); // in view: stays
    EXPECT_NEAR(view.from(), 50000 - StripView::FollowLead * 2000, 1e-9);
    view.zoom(-100.0, 0);
    EXPECT_FALSE(view.zoomed());
}

TEST(SnapTest, BeatPartsFollowTheZoomAndTimesLandOnThem)
{
    SyncManager sync;
    Bpm bpm;
    bpm.setBpm(120.0f); // 500 ms a beat
    sync.addBpm("b", bpm);
    const SyncTimeline timeline = SyncTimeline::build(sync, {}, 0, 10000);
    struct Case {
        double beatPx;
        int division;
    } divisions[] = {{5, 0}, {10, 1}, {25, 2}, {40, 4}, {80, 8}, {800, 8}};
    for (const Case& c : divisions)
        EXPECT_EQ(SyncTimeline::divisionFor(c.beatPx, 10.0), c.division) << c.beatPx;
    struct Snap {
        double t;
        int division;
        double snapped;
    } snaps[] = {{1240, 1, 1000}, {1260, 1, 1500}, {1130, 2, 1250}, {1170, 4, 1125}, {1190, 8, 1187.5}, {-40, 1, 0}};
    for (const Snap& s : snaps)
        EXPECT_DOUBLE_EQ(timeline.snap(s.t, s.division), s.snapped) << s.t << " in " << s.division;
    EXPECT_DOUBLE_EQ(SyncTimeline::build(SyncManager(), {}, 0, 10000).snap(1234.0, 4), 1234.0); // no grid
}

const char* const Script = "bpm beat\n{\n\tbpm = 120\n}\n"
                           "event fade\n{\n    time = 2000\n    length = 4000\n}\n"
                           "trigger hits\n{\n  1000 100\n  3000 100\n  5000 100\n}\n";

// A script loaded as a document into stores of its own, the timeline and the strip's layout of
// it, and an editor over them; frames feed it pointer states.
class StripEditing : public ::testing::Test {
protected:
    static constexpr int End = 10000;

    void SetUp() override
    {
        ScriptLoader loader;
        document_ = ScriptDocument::load("t.txt", Script, loader, params_, sync_);
        history_ = std::make_unique<EditHistory>(document_, params_, sync_);
        editor_.view().setSpan(End, 2000);
        relayout();
    }
    void relayout(int width = 1000, int height = 720)
    {
        layout_.reset();
        timeline_ = SyncTimeline::build(sync_, {}, 0, End);
        layout_ = std::make_unique<TimelineStripLayout>(
            timeline_, width, height, &narrowType,
            TimelineStripLayout::Zoom{{editor_.view().from(), editor_.view().to()}});
    }
    float rowY(TimelineStripLayout::RowKind kind) const
    {
        for (const auto& row : layout_->rows())
            if (row.kind == kind)
                return (row.top + row.bottom) * 0.5f;
        return -1.0f;
    }
    // One frame with the left button held (or not) at x, y; press: it went down this frame.
    TimelineEditor::Result frame(float x, float y, bool held, int presses = 0, bool shift = false, bool free = false)
    {
        TimelineEditor::Input input;
        PointerState p;
        p.x = p.pressX = x;
        p.y = p.pressY = y;
        p.inside = true;
        p.buttons[PointerState::Left] = held || presses > 0;
        p.presses[PointerState::Left] = presses;
        input.pointer = p;
        input.shift = shift;
        input.free = free;
        input.seconds = seconds_ += 0.1;
        input.now = now_;
        input.endTime = End;
        input.revision = sync_.revision();
        auto result = editor_.frame(input, *layout_, timeline_, history_.get());
        relayout();
        return result;
    }
    void drag(float x0, float x1, float y, bool shift = false, bool free = false)
    {
        frame(x0, y, true, 1, shift, free);
        frame((x0 + x1) * 0.5f, y, true, 0, shift, free);
        frame(x1, y, true, 0, shift, free);
        frame(x1, y, false, 0, shift, free);
    }
    void click(float x, float y, bool shift = false)
    {
        frame(x, y, true, 1, shift);
        frame(x, y, false, 0, shift);
    }
    int eventTime() const { return sync_.events().at("fade").getTime(); }
    int eventLength() const { return sync_.events().at("fade").getLength(); }
    std::vector<int> hits() const
    {
        std::vector<int> times;
        for (const Trigger& t : sync_.triggerLists().at("hits").triggers())
            times.push_back(t.time);
        return times;
    }

    LogCapture log_;
    Params params_;
    SyncManager sync_;
    ScriptDocument document_;
    std::unique_ptr<EditHistory> history_;
    TimelineEditor editor_;
    SyncTimeline timeline_;
    std::unique_ptr<TimelineStripLayout> layout_;
    double seconds_ = 0.0;
    int now_ = 9000;
};

TEST_F(StripEditing, HitTestsFindEdgesRampsTicksAndTheRulerAtSeveralZoomsAndSizes)
{
    struct View {
        double from, to;
        int width, height;
    } views[] = {{0, End, 1000, 720}, {1500, 3500, 640, 360}, {0, End, 1920, 1080}, {2900, 3100, 1920, 1080}};
    using RowKind = TimelineStripLayout::RowKind;
    for (const View& v : views) {
        editor_.view().zoom(0, 0);
        timeline_ = SyncTimeline::build(sync_, {}, 0, End);
        const TimelineStripLayout layout(timeline_, v.width, v.height, &narrowType,
                                         TimelineStripLayout::Zoom{{v.from, v.to}});
        layout_.reset();
        const auto y = [&](RowKind kind) {
            for (const auto& row : layout.rows())
                if (row.kind == kind)
                    return (row.top + row.bottom) * 0.5f;
            return -1.0f;
        };
        struct Case {
            double t;
            float dx;
            RowKind row;
            Kind kind;
        } cases[] = {
            {2000, 0.0f, RowKind::Events, Kind::EventStart}, {2000, 3.0f, RowKind::Events, Kind::EventStart},
            {6000, -2.0f, RowKind::Events, Kind::EventEnd},  {3000, 0.0f, RowKind::Ticks, Kind::Tick},
            {3000, -3.5f, RowKind::Ticks, Kind::Tick},       {3000, 0.0f, RowKind::Grid, Kind::Ruler},
            {9000, 0.0f, RowKind::Marks, Kind::Cursor},
        };
        for (const Case& c : cases) {
            const float px = layout.x(c.t);
            if (px < layout.timeLeft() || px > layout.timeRight())
                continue;
            const auto hit = TimelineEditor::hitTest(layout, timeline_, px + c.dx, y(c.row), now_);
            EXPECT_EQ(hit.kind, c.kind) << c.t << " at " << v.from << ".." << v.to << " " << v.width;
            if (c.kind == Kind::Tick) {
                EXPECT_EQ(hit.tick, 1);
            }
        }
        // Inside the ramp away from its edges; between ticks an empty row; time and pixel agree.
        const float inside = layout.x(4000);
        if (inside > layout.timeLeft() + 10 && inside < layout.timeRight() - 10) {
            EXPECT_EQ(TimelineEditor::hitTest(layout, timeline_, inside, y(RowKind::Events), now_).kind,
                      Kind::EventWhole);
        }
        const float between = layout.x(3000) + 10 * TimelineEditor::GrabPx;
        if (between < layout.timeRight()) {
            EXPECT_EQ(TimelineEditor::hitTest(layout, timeline_, between, y(RowKind::Ticks), now_).kind, Kind::TickRow);
        }
        for (const double t : {v.from, (v.from + v.to) / 2, v.to})
            EXPECT_NEAR(layout.timeAt(layout.x(t)), t, 1e-3);
        EXPECT_EQ(TimelineEditor::hitTest(layout, timeline_, 10.0f, 10.0f, now_).kind, Kind::None); // above the strip
    }
}

TEST_F(StripEditing, DraggingAnEventsEdgesAndRampSnapsClampsAndIsOneStepEach)
{
    using RowKind = TimelineStripLayout::RowKind;
    const float y = rowY(RowKind::Events);
    // 1000 px over 10 s, less the name column: a beat over 40 pixels, snapped to its quarters.
    ASSERT_EQ(layout_->division(), 4);
    drag(layout_->x(2000), layout_->x(2600), y);
    EXPECT_EQ(eventTime(), 2625);
    EXPECT_EQ(eventLength(), 3375); // the end stays
    EXPECT_EQ(history_->steps(), 1u);
    drag(layout_->x(6000), layout_->x(7100), y);
    EXPECT_EQ(eventTime() + eventLength(), 7125);
    drag(layout_->x(4000), layout_->x(4000) - 1000, y); // the whole ramp, far left: stops at 0
    EXPECT_EQ(eventTime(), 0);
    EXPECT_EQ(eventLength(), 4500);
    drag(layout_->x(0), layout_->x(2333), y, false, true); // free: to the ms under the pointer
    EXPECT_NEAR(eventTime(), 2333, 10);
    EXPECT_EQ(eventTime() + eventLength(), 4500);
    EXPECT_EQ(history_->steps(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(history_->undo());
    EXPECT_EQ(document_.bytes(), Script);
    EXPECT_EQ(eventTime(), 2000);
    EXPECT_EQ(eventLength(), 4000);
}

TEST_F(StripEditing, AClickChangesNothingAndTheRulerSeeks)
{
    using RowKind = TimelineStripLayout::RowKind;
    click(layout_->x(2000), rowY(RowKind::Events));
    click(layout_->x(3000), rowY(RowKind::Ticks));
    EXPECT_EQ(document_.bytes(), Script);
    EXPECT_EQ(history_->steps(), 0u);
    frame(layout_->x(4000), rowY(RowKind::Grid), true, 1);
    const auto seek = frame(layout_->x(4000), rowY(RowKind::Grid), false);
    ASSERT_TRUE(seek.seek);
    EXPECT_NEAR(*seek.seek, 4000, 10);
    // Dragging the current-time line seeks along; the time never leaves the demo.
    frame(layout_->x(now_), rowY(RowKind::Marks), true, 1);
    const auto far = frame(layout_->timeRight() + 50, rowY(RowKind::Marks), true);
    ASSERT_TRUE(far.seek);
    EXPECT_EQ(*far.seek, End);
    frame(layout_->timeRight() + 50, rowY(RowKind::Marks), false);
    EXPECT_EQ(document_.bytes(), Script);
}

TEST_F(StripEditing, TriggersAreAddedChosenDraggedTogetherDeletedAndUndone)
{
    using RowKind = TimelineStripLayout::RowKind;
    const float y = rowY(RowKind::Ticks);
    // A double click on the row: a new line in the block, in time order and its indentation.
    frame(layout_->x(4020), y, false, 2);
    EXPECT_EQ(hits(), (std::vector<int>{1000, 3000, 4000, 5000}));
    EXPECT_NE(document_.bytes().find("  3000 100\n  4000 100\n  5000 100\n"), std::string::npos);
    // Two chosen, dragged together by one beat; past the end they stop there.
    click(layout_->x(1000), y);
    click(layout_->x(3000), y, true);
    EXPECT_EQ(editor_.selectedCount(), 2u);
    drag(layout_->x(3000), layout_->x(3500), y);
    EXPECT_EQ(hits(), (std::vector<int>{1500, 3500, 4000, 5000}));
    drag(layout_->x(3500), layout_->timeRight() + 400, y);
    EXPECT_EQ(hits(), (std::vector<int>{4000, 5000, 8000, End}));
    // A box around all of them, shift held, and Delete: one step.
    const auto steps = history_->steps();
    drag(layout_->timeLeft() + 1, layout_->timeRight(), y, true);
    EXPECT_EQ(editor_.selectedCount(), 4u);
    TimelineEditor::Input input;
    input.deleteKey = true;
    input.endTime = End;
    editor_.frame(input, *layout_, timeline_, history_.get());
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(history_->steps(), steps + 1);
    while (history_->canUndo())
        ASSERT_TRUE(history_->undo());
    EXPECT_EQ(document_.bytes(), Script);
    EXPECT_EQ(hits(), (std::vector<int>{1000, 3000, 5000}));
}

TEST_F(StripEditing, AZoomedViewPagesAlongWithTheTimeButStaysWhereTheMakerScrolled)
{
    editor_.view().zoom(8.0, 1000);
    now_ = 1000;
    frame(0, 0, false);
    const double width = editor_.view().width();
    now_ = static_cast<int>(editor_.view().to()) + 10; // played out of view: paged along
    frame(0, 0, false);
    EXPECT_LE(editor_.view().from(), now_);
    EXPECT_GE(editor_.view().to(), now_);
    editor_.view().scroll(3 * width); // scrolled away while the time stands still: stays there
    const double from = editor_.view().from();
    frame(0, 0, false);
    frame(0, 0, false);
    EXPECT_DOUBLE_EQ(editor_.view().from(), from);
}

TEST_F(StripEditing, TapsGoToTheArmedListAtTheHeardTimeSnappedUnlessFree)
{
    EXPECT_FALSE(editor_.tap(1234.0, true, *layout_, timeline_, history_.get(), End)); // nothing armed
    editor_.arm("hits");
    EXPECT_EQ(editor_.tap(1234.4, true, *layout_, timeline_, history_.get(), End), 1234);
    EXPECT_EQ(editor_.tap(2190.0, false, *layout_, timeline_, history_.get(), End), 2250); // on a quarter
    EXPECT_EQ(hits(), (std::vector<int>{1000, 1234, 2250, 3000, 5000}));
    EXPECT_NE(document_.bytes().find("  1000 100\n  1234 100\n  2250 100\n  3000 100\n"), std::string::npos);
}

} // namespace
