// The timeline strip's layout without GL: rows, where events, beats, ticks, marks and the cursor
// land, what is cut at the ends of the span, and how much of the window the real data takes.
#include "developer/TimelineStripLayout.h"

#include "app/DemoTimeline.h"
#include "script/ScriptLoader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace democore;
using Ink = TimelineStripLayout::Ink;
using RowKind = TimelineStripLayout::RowKind;

namespace {

// Every character half as wide as the line is high: 5.5 pixels at the 11 pixel text of a
// 720 pixel window.
float narrowType(const std::string& text)
{
    // The result counts line heights, not pixels, so the tests multiply it by textHeight(): "hits"
    // gives 2.0, which is 22 pixels at 11 pixel text.
    return 0.5f * static_cast<float>(text.size());
}

// Finds the first label whose whole text matches, so a name the layout had cut short counts as
// absent. The pointer reaches into the layout's own list and holds only while that layout lives;
// null means no such label.
const TimelineStripLayout::Label* label(const TimelineStripLayout& layout, const std::string& text)
{
    const auto& labels = layout.labels();
    const auto it = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.text == text; });
    return it == labels.end() ? nullptr : &*it;
}

// The row a label sits in.
const TimelineStripLayout::Row* rowOf(const TimelineStripLayout& layout, const TimelineStripLayout::Label& l)
{
    // A label's y is its upper edge, so half a line is added before asking which row it is in.
    // Both comparisons are strict: a middle exactly on the border of two rows belongs to neither.
    const float middle = l.y + layout.textHeight() * 0.5f;
    for (const auto& row : layout.rows())
        if (middle > row.top && middle < row.bottom)
            return &row;
    return nullptr;
}

// Fills the one global SyncManager before each test and empties it afterwards, since it outlives
// the tests. Data a test adds of its own has to be in the manager before timeline() is called,
// because the timeline is built from it there, and the layouts are made from that timeline.
class StripLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& sync = SyncManager::instance();
        sync.clear();
        Bpm music;
        music.setBpm(120.0f); // a beat every 500 ms, a bar every 2000
        sync.addBpm("music", music);
        // An Event takes its start and its length in milliseconds, so this one runs from 1000 to
        // 2000, and "late" ends at 8000, exactly where the default span does.
        sync.addEvent("a", Event(1000, 1000));
        sync.addEvent("b", Event(1500, 0));     // under a's name: a lane of its own
        sync.addEvent("c", Event(5000, 1000));  // clear of a: back in the first lane
        sync.addEvent("late", Event(7500, 500)); // no room after it: its name goes before
        sync.addEvent("off", Event(2030, 500)); // 30 ms off the beat; fits after b
        TriggerSystem hits;
        hits.add(3000, 100);
        hits.add(3520, 100);
        sync.addTriggers("hits", hits);
    }
    void TearDown() override { SyncManager::instance().clear(); }

    static SyncTimeline timeline(int from = 0, int to = 8000)
    {
        return SyncTimeline::build(SyncManager::instance(), {{"intro", 0, 3000, 1}, {"main", 3000, 12000, 1}}, from,
                                   to);
    }

    // Where t should land: the span spread evenly between the layout's time edges.
    static float expectedX(const TimelineStripLayout& layout, double t, double from = 0, double to = 8000)
    {
        // With the defaults, 2000 of 8000 lies a quarter of the way along. A test with another
        // span has to pass the same from and to here as it gave timeline(), or the positions no
        // longer agree.
        return static_cast<float>(layout.timeLeft() +
                                  (t - from) / (to - from) * (layout.timeRight() - layout.timeLeft()));
    }
};

} // namespace

TEST_F(StripLayout, RowsStackUpFromTheBottomEdgeInOrder)
{
    const SyncTimeline source = timeline();
    const TimelineStripLayout layout(source, 1000, 720, narrowType);
    const auto& rows = layout.rows();
    std::vector<RowKind> kinds;
    for (const auto& row : rows)
        kinds.push_back(row.kind);
    // There are two Events rows because b starts while a is still running; the single trigger list
    // needs only one Ticks row.
    EXPECT_EQ(kinds, (std::vector<RowKind>{RowKind::Grid, RowKind::Scenes, RowKind::Events, RowKind::Events,
                                           RowKind::Ticks, RowKind::Marks}));
    // y grows downward, so the list starts with the topmost row and each row begins where the one
    // before it ends. What margin there is lies above the first row and below the last, inside the
    // panel.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_FLOAT_EQ(rows[i].top, rows[i - 1].bottom) << "row " << i;
    EXPECT_LT(rows.back().bottom, 720.0f);
    EXPECT_LT(layout.panel().top, rows.front().top);
    EXPECT_FLOAT_EQ(layout.panel().bottom, 720.0f);

    // Names in the column left of the time area, each in its row.
    for (const char* name : {"music 120 bpm", "scenes", "events", "triggers", "marks"}) {
        const auto* l = label(layout, name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_LT(l->x + narrowType(name) * layout.textHeight(), layout.timeLeft()) << name;
        EXPECT_EQ(l->ink, Ink::Name);
    }
    EXPECT_EQ(rowOf(layout, *label(layout, "triggers"))->kind, RowKind::Ticks);
}

TEST_F(StripLayout, EventsRiseOverTheirIntervalInPackedLanes)
{
    const SyncTimeline source = timeline();
    const TimelineStripLayout layout(source, 1000, 720, narrowType);
    // Points at the first event lane. Adding a case's lane number to it relies on the Events rows
    // standing next to each other in the list, lane 0 first.
    const auto lanes = std::find_if(layout.rows().begin(), layout.rows().end(),
                                    [](const auto& r) { return r.kind == RowKind::Events; });
    struct Case {
        const char* name;
        int start, end;
        int lane;
        bool nameAfter;
        Ink ink;
    };
    // "off" starts 30 ms after a ends and still goes to lane 1, because a's name takes the room
    // behind a. "late" reaches the edge of the span, which leaves its name only the side before
    // it.
    const Case cases[] = {
        {"a", 1000, 2000, 0, true, Ink::Ramp},     {"b", 1500, 1500, 1, true, Ink::Ramp},
        {"off", 2030, 2530, 1, true, Ink::RampOffBeat}, {"c", 5000, 6000, 0, true, Ink::Ramp},
        {"late", 7500, 8000, 0, false, Ink::Ramp},
    };
    ASSERT_EQ(layout.ramps().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float x0 = expectedX(layout, c.start);
        const float x1 = expectedX(layout, c.end);
        // A ramp is picked out by its left end, which is enough because no two of these events
        // start at the same time. The count checked before the loop makes sure that no further
        // ramp goes unnoticed.
        const auto ramp = std::find_if(layout.ramps().begin(), layout.ramps().end(),
                                       [&](const auto& r) { return std::abs(r.x0 - x0) < 0.01f; });
        ASSERT_NE(ramp, layout.ramps().end());
        const auto& lane = *(lanes + c.lane);
        EXPECT_NEAR(ramp->x1, x1, 0.01f);
        EXPECT_EQ(ramp->ink, c.ink);
        // From the lane's floor at the start to its ceiling at the end.
        EXPECT_FLOAT_EQ(ramp->y0, ramp->floor);
        // A larger y is lower down, so the ramp starts in the lane's lower half and ends in the
        // upper one. This holds for b as well: with length 0 its two ends share one x and it rises
        // as an upright line.
        EXPECT_GT(ramp->y0, (lane.top + lane.bottom) * 0.5f);
        EXPECT_LT(ramp->y1, (lane.top + lane.bottom) * 0.5f);
        EXPECT_GT(ramp->y1, lane.top);

        const auto* name = label(layout, c.name);
        ASSERT_NE(name, nullptr);
        // Compares addresses, not contents: both pointers lead into layout.rows(), so the label
        // must be in this very lane.
        EXPECT_EQ(rowOf(layout, *name), &lane);
        if (c.nameAfter)
            EXPECT_GT(name->x, x1);
        else
            EXPECT_LT(name->x + narrowType(c.name) * layout.textHeight(), x0);
        EXPECT_LE(name->x + narrowType(c.name) * layout.textHeight(), layout.timeRight());
    }
}

TEST_F(StripLayout, BarsStandOutOfTheBeatGridWhichThinsOutWhenDense)
{
    const SyncTimeline source = timeline();
    const TimelineStripLayout layout(source, 1000, 720, narrowType);
    const auto& grid = layout.rows().front();
    std::vector<float> bars, beats, barLines;
    for (const auto& line : layout.lines()) {
        if (line.ink == Ink::Bar) {
            EXPECT_FLOAT_EQ(line.y0, grid.top);
            EXPECT_FLOAT_EQ(line.y1, grid.bottom);
            bars.push_back(line.x0);
        } else if (line.ink == Ink::Beat) {
            EXPECT_GT(line.y0, grid.top); // shorter than a bar
            EXPECT_FLOAT_EQ(line.y1, grid.bottom);
            beats.push_back(line.x0);
        } else if (line.ink == Ink::BarLine) {
            EXPECT_FLOAT_EQ(line.y0, layout.rows()[1].top);
            EXPECT_FLOAT_EQ(line.y1, layout.rows().back().bottom);
            barLines.push_back(line.x0);
        }
    }
    ASSERT_EQ(bars.size(), 5u); // 0, 2, 4, 6 and 8 s
    for (std::size_t i = 0; i < bars.size(); ++i)
        EXPECT_NEAR(bars[i], expectedX(layout, 2000.0 * static_cast<double>(i)), 0.01f);
    // Compared without a tolerance: a line through the lower rows must have exactly the x of its
    // bar.
    EXPECT_EQ(barLines, bars);
    // From 0 to 8000 in steps of 500 there are 17 beats; the five that open a bar are drawn as
    // bars, which leaves 12.
    ASSERT_EQ(beats.size(), 12u);
    EXPECT_NEAR(beats[0], expectedX(layout, 500), 0.01f);

    // An 80 pixel window leaves 52 for 8 s, beats 3.25 pixels apart; 60 leaves 36, too few.
    for (const auto& [width, beatsExpected] : {std::pair{80, true}, std::pair{60, false}}) {
        const TimelineStripLayout narrow(source, width, 720, narrowType);
        // Eight seconds hold 16 beat gaps: 52 / 16 gives the 3.25 pixels and 36 / 16 only 2.25, so
        // the smallest spacing still drawn lies between these two.
        const bool anyBeat = std::any_of(narrow.lines().begin(), narrow.lines().end(),
                                         [](const auto& l) { return l.ink == Ink::Beat; });
        EXPECT_EQ(anyBeat, beatsExpected) << width << " pixels wide";
    }
}

TEST_F(StripLayout, TicksAndTheirListNameInTheTriggerRow)
{
    const SyncTimeline source = timeline();
    const TimelineStripLayout layout(source, 1000, 720, narrowType);
    const auto row = std::find_if(layout.rows().begin(), layout.rows().end(),
                                  [](const auto& r) { return r.kind == RowKind::Ticks; });
    std::vector<std::pair<float, Ink>> ticks;
    for (const auto& line : layout.lines())
        if (line.ink == Ink::Tick || line.ink == Ink::TickOffBeat) {
            EXPECT_GT(line.y0, row->top);
            EXPECT_LT(line.y1, row->bottom);
            ticks.emplace_back(line.x0, line.ink);
        }
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0].first, expectedX(layout, 3000), 0.01f);
    EXPECT_EQ(ticks[0].second, Ink::Tick);
    EXPECT_EQ(ticks[1].second, Ink::TickOffBeat); // 20 ms after a beat
    const auto* name = label(layout, "hits");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(rowOf(layout, *name), &*row);
    EXPECT_LT(name->x + narrowType("hits") * layout.textHeight(), ticks[0].first); // leads into its ticks
}

TEST_F(StripLayout, WhatRunsPastTheSpanIsCutAtItsEdges)
{
    // The span 1 s to 9 s: "a" starts on its left edge, "long" runs past its right one, the scene
    // "intro" starts before it and "main" ends after it.
    SyncManager::instance().addEvent("long", Event(8500, 1000));
    const SyncTimeline source = timeline(1000, 9000);
    const TimelineStripLayout layout(source, 1000, 720, narrowType);
    const auto x = [&](double t) { return expectedX(layout, t, 1000, 9000); };

    const auto starts = [&](float px) {
        return std::find_if(layout.ramps().begin(), layout.ramps().end(),
                            [&](const auto& r) { return std::abs(r.x0 - px) < 0.01f; });
    };
    const auto a = starts(x(1000));
    ASSERT_NE(a, layout.ramps().end()); // "a" begins exactly at the left edge
    const auto cut = starts(x(8500));
    ASSERT_NE(cut, layout.ramps().end());
    EXPECT_FLOAT_EQ(cut->x1, layout.timeRight());
    // Half of it lies inside, so the cut end stands half as high as a whole ramp's end.
    const auto whole = starts(x(5000));
    ASSERT_NE(whole, layout.ramps().end());
    // Only the rise is compared, so it does not matter which lanes the two ramps are in. "long"
    // runs from 8500 to 9500 and the span ends at 9000, after 500 of its 1000 ms.
    EXPECT_NEAR(cut->y0 - cut->y1, (whole->y0 - whole->y1) * 0.5f, 0.01f);

    std::vector<std::pair<float, float>> scenes;
    for (const auto& box : layout.boxes())
        if (box.ink == Ink::Scene || box.ink == Ink::SceneAlt)
            scenes.emplace_back(box.left, box.right);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_FLOAT_EQ(scenes[0].first, layout.timeLeft());
    EXPECT_NEAR(scenes[1].first, x(3000), 0.01f);
    EXPECT_LE(scenes[1].second, layout.timeRight());
}

TEST_F(StripLayout, CursorOnlyInsideTheSpan)
{
    const SyncTimeline source = timeline(1000, 9000);
    const TimelineStripLayout layout(source, 1000, 720, narrowType);
    struct Case {
        int t;
        bool shown;
    };
    // Both ends of the span count as inside, so 1000 and 9000 show a cursor, while one millisecond
    // further out on either side gives an empty optional.
    for (const Case c : {Case{999, false}, Case{1000, true}, Case{4500, true}, Case{9000, true}, Case{9001, false}}) {
        const auto cursor = layout.cursor(c.t);
        ASSERT_EQ(cursor.has_value(), c.shown) << c.t;
        if (!cursor)
            continue;
        EXPECT_NEAR(cursor->x0, expectedX(layout, c.t, 1000, 9000), 0.01f) << c.t;
        EXPECT_FLOAT_EQ(cursor->y0, layout.panel().top);
        EXPECT_FLOAT_EQ(cursor->y1, layout.panel().bottom);
    }
}

TEST_F(StripLayout, MarksAreBoxesInTheMarksRowCutToTheSpan)
{
    const SyncTimeline source = timeline(1000, 9000);
    const TimelineStripLayout layout(source, 1000, 720, narrowType);
    const auto x = [&](double t) { return expectedX(layout, t, 1000, 9000); };
    struct Case {
        const char* what;
        TimelineMark mark;
        bool shown;
        float left, right;
    };
    // A mark without length still gets a box one pixel wide, start and end may come in either
    // order, and a mark that runs on past the span reaches one pixel beyond timeRight(). Marks
    // wholly outside give no box at all rather than an empty one.
    const Case cases[] = {
        {"inside", {2000, 3000}, true, x(2000), x(3000)},
        {"taken backwards", {3000, 2000}, true, x(2000), x(3000)},
        {"no length", {4000, 4000}, true, x(4000), x(4000) + 1.0f},
        {"over the start", {0, 2000}, true, layout.timeLeft(), x(2000)},
        {"over the end", {8000, 12000}, true, x(8000), layout.timeRight() + 1.0f},
        {"before", {0, 900}, false, 0, 0},
        {"after", {9500, 9600}, false, 0, 0},
    };
    const auto& row = layout.rows().back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TimelineStripLayout::Box> boxes;
        layout.addMarks({c.mark}, boxes);
        ASSERT_EQ(boxes.size(), c.shown ? 1u : 0u);
        if (!c.shown)
            continue;
        EXPECT_NEAR(boxes[0].left, c.left, 0.01f);
        EXPECT_NEAR(boxes[0].right, c.right, 0.01f);
        EXPECT_GT(boxes[0].top, row.top);
        EXPECT_LT(boxes[0].bottom, row.bottom);
        EXPECT_EQ(boxes[0].ink, Ink::Mark);
    }
}

TEST_F(StripLayout, HostileDataStaysInBounds)
{
    auto& sync = SyncManager::instance();
    Bpm named;
    named.setBpm(120.0f);
    // Drops the fixture's own events and triggers, so that the counts below come from the pile
    // alone.
    sync.clear();
    sync.addBpm(std::string(5000, 'x'), named);
    for (int i = 0; i < 40; ++i) {
        sync.addEvent("pile" + std::to_string(i), Event(1000, 500)); // all at once
        TriggerSystem list;
        list.add(1000 + i, 10);
        sync.addTriggers("list" + std::to_string(i), list);
    }
    const SyncTimeline source = timeline();
    const TimelineStripLayout layout(source, 1000, 720, narrowType);
    const auto count = [&](RowKind kind) {
        return std::count_if(layout.rows().begin(), layout.rows().end(), [kind](const auto& r) { return r.kind == kind; });
    };
    EXPECT_EQ(count(RowKind::Events), TimelineStripLayout::MaxLanes);
    EXPECT_EQ(count(RowKind::Ticks), TimelineStripLayout::MaxLanes);
    // The limit is on rows, not on ramps: the 40 events still have a ramp each.
    EXPECT_EQ(layout.ramps().size(), 40u);
    // The long grid name is cut to the name column, which keeps to its share of the window.
    const auto& gridName = layout.labels().front();
    // Compares the text with as many x's as it has characters. The cut must therefore also take
    // off what follows the name in a grid label, such as the "120 bpm" after "music".
    EXPECT_EQ(gridName.text, std::string(gridName.text.size(), 'x'));
    EXPECT_LT(gridName.x + narrowType(gridName.text) * layout.textHeight(), layout.timeLeft());
    // A fifth of the 1000 pixels plus 4, so 204 at most, however long the name is.
    EXPECT_LE(layout.timeLeft(), 1000 * 0.2f + 4.0f);
}

TEST(StripLayoutDemo, TheDemoDataKeepsToTheBottomFifthWithEveryNameShown)
{
    LogCapture quiet;
    // This test has no fixture, so it empties the global manager itself, before the loader fills
    // it with the demo's data.
    SyncManager::instance().clear();
    ScriptLoader loader;
    const ScriptLoadResult loaded = loader.load(std::string(SOURCE_ROOT) + "/data/script.txt");
    ASSERT_TRUE(loaded.read);
    const SyncTimeline source =
        SyncTimeline::build(SyncManager::instance(), DemoTimeline::spans(), 0, loaded.config.endTime.value_or(0));
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const TimelineStripLayout layout(source, width, height, narrowType);
        // For the three heights the panel may begin no higher than 576, 864 and 614.4 pixels.
        EXPECT_GE(layout.panel().top, 0.8f * static_cast<float>(height));
        // The names come from the timeline, not from the layout, so an event the layout left
        // unnamed is noticed.
        for (const auto& ramp : source.ramps())
            EXPECT_NE(label(layout, ramp.name), nullptr) << ramp.name;
        for (const auto& list : source.tickLists())
            EXPECT_NE(label(layout, list.name), nullptr) << list.name;
        for (const auto& l : layout.labels()) {
            EXPECT_GE(l.x, 0.0f) << l.text;
            EXPECT_LE(l.x + narrowType(l.text) * layout.textHeight(), static_cast<float>(width)) << l.text;
        }
    }
    SyncManager::instance().clear();
}
