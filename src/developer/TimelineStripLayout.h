// TimelineStripLayout: where each part of the developer timeline strip goes, in window pixels with
// y growing downward, worked out from a SyncTimeline without any GL. Rows from the top: the beat
// grid, the scenes, the events and then the trigger lists, each packed into as few lanes as
// their shapes and names allow, and the Enter marks. What stays put is laid out once; the cursor
// and the marks move and are asked for every frame.
#pragma once

#include "audio/WaveEnvelope.h"
#include "sync/SyncTimeline.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace democore {

// One Enter mark of this run: a stretch of demo time.
struct TimelineMark {
    int start = 0;
    int end = 0;
};

class TimelineStripLayout {
public:
    // What a shape shows, so the drawing can choose its colour.
    enum class Ink {
        Panel,
        NameColumn,
        Separator,
        Beat,
        Bar,
        BarLine, // a bar carried faintly through the rows below the grid
        Scene,
        SceneAlt,
        Ramp,
        RampOffBeat,
        Tick,
        TickOffBeat,
        Mark,
        Cursor,
        Name,
        Label,
        LabelOffBeat,
        Division,  // a part of a beat, at close zoom
        Wave,      // the soundtrack's envelope behind the rows, at close zoom
        TickLength,
        Selected,  // a chosen tick, and the box being drawn around ticks
        Armed,     // the name of the list taps go to
        DragText,
    };
    enum class RowKind { Grid, Scenes, Events, Ticks, Marks };

    struct Box {
        float left, top, right, bottom;
        Ink ink;
    };
    struct Line {
        float x0, y0, x1, y1;
        Ink ink;
    };
    // An event: the line rising from its start to its end, and the floor of the lane under it.
    struct Ramp {
        float x0, y0, x1, y1, floor;
        Ink ink;
    };
    struct Label {
        float x, y; // pen position: left edge, top of the text line
        std::string text;
        Ink ink;
    };
    struct Row {
        RowKind kind;
        std::string name;
        float top, bottom;
    };

    // The stretch of time across the strip: the whole timeline, or a part of it when zoomed.
    struct View {
        double from = 0.0;
        double to = 0.0;
    };
    // Close zoom, for the layout: a view narrower than the whole timeline, with the soundtrack's
    // envelope over the whole timeline when there is one.
    struct Zoom {
        View view;
        const WaveEnvelope* wave = nullptr;
        int waveSpanMs = 0;
    };

    // Events or trigger lists beyond this many lanes share the least filled one.
    static constexpr int MaxLanes = 8;
    // Beats closer than this many pixels would blur into a band; then only bars are drawn.
    static constexpr float MinBeatSpacing = 2.5f;
    // Bars are carried through the rows only when they stand this far apart.
    static constexpr float MinBarLineSpacing = 6.0f;
    // Parts of a beat are drawn (and snapped to) only this far apart.
    static constexpr float MinDivisionSpacing = 10.0f;

    // The width of a text whose line is one pixel high (a font's text width over its line height).
    using Measure = std::function<float(const std::string&)>;

    // The timeline must outlive the layout. Sizes follow the window height (720 pixels is the
    // reference), never below a legible minimum.
    TimelineStripLayout(const SyncTimeline& timeline, int width, int height, const Measure& measure);
    TimelineStripLayout(const SyncTimeline& timeline, int width, int height, const Measure& measure,
                        const Zoom& zoom);

    int width() const { return width_; }
    int height() const { return height_; }
    float textHeight() const { return textHeight_; }
    const Box& panel() const { return panel_; }
    float timeLeft() const { return timeLeft_; }
    float timeRight() const { return timeRight_; }

    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Ramp>& ramps() const { return ramps_; }
    const std::vector<Label>& labels() const { return labels_; }

    // Where time t falls between timeLeft and timeRight, and back.
    float x(double t) const;
    double timeAt(float px) const;
    const View& view() const { return view_; }
    bool zoomed() const { return zoomed_; }
    // The parts of a beat the grid shows (1 whole beats ... 8 eighths; 0 none).
    int division() const { return division_; }
    // Which row holds the timeline's event (ramps() of the timeline) or trigger list i.
    std::size_t rampRow(std::size_t i) const { return rampRows_[i]; }
    std::size_t listRow(std::size_t i) const { return listRows_[i]; }
    // The row under y, or none.
    std::optional<std::size_t> rowAt(float y) const;
    // The current-time cursor over the whole strip; none when t lies outside the span.
    std::optional<Line> cursor(double t) const;
    // The marks as boxes in the marks row, cut at the span's ends; marks wholly outside are left
    // out, a mark of no length keeps one pixel so it can be seen.
    void addMarks(const std::vector<TimelineMark>& marks, std::vector<Box>& out) const;

private:
    // Something to be put in a lane: the pixels it covers, name included, and where its name goes.
    struct Item {
        float left, right;
        float labelX;
        int lane;
    };

    float scaled(float px) const { return px * unit_; }
    // Gives every item, from the left, the first lane where it clears what is already there.
    int packLanes(std::vector<Item>& items) const;
    // The name of a shape spanning [x0, x1] follows it, or goes before it near the right end.
    Item place(float x0, float x1, float labelWidth) const;
    void layRows(int eventLanes, int tickLanes);
    void layNames(float column, const Measure& measure);
    void layGrid();
    void layScenes(const Measure& measure);
    void layEvents(const std::vector<std::size_t>& order, const std::vector<Item>& items);
    void layTicks(const std::vector<Item>& items);
    void layWave(const Zoom& zoom);
    void layDenseTicks(const TimelineTicks& list, std::vector<TimelineTick>::const_iterator begin,
                       std::vector<TimelineTick>::const_iterator end, const Row& row);
    std::vector<Row>::const_iterator firstRow(RowKind kind) const;

    const SyncTimeline& timeline_;
    int width_ = 0;
    int height_ = 0;
    float unit_ = 1.0f; // pixels per reference pixel
    float textHeight_ = 0.0f;
    float timeLeft_ = 0.0f;
    float timeRight_ = 0.0f;
    View view_{};
    bool zoomed_ = false;
    int division_ = 0;
    std::vector<std::size_t> rampRows_;
    std::vector<std::size_t> listRows_;
    Box panel_{};
    std::vector<Row> rows_;
    std::vector<Box> boxes_;
    std::vector<Line> lines_;
    std::vector<Ramp> ramps_;
    std::vector<Label> labels_;
};

} // namespace democore
