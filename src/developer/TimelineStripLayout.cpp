/*
 * The constructor turns a timeline into boxes, lines, ramps and labels in window pixels, and the
 * remaining public methods convert times, positions and marks against that finished result. Its
 * steps depend on each other: the view and the name column fix the time axis, the axis gives each
 * event and trigger list its horizontal extent, and packing those extents into lanes decides how
 * many rows there are. Only then can the rows be stacked and the lay methods fill them. Shapes are
 * appended from back to front, so the panel comes first and the waveform before the scenes.
 */
#include "developer/TimelineStripLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace democore {

namespace {

// Sizes in pixels of a 720 pixel high window.
constexpr float ReferenceHeight = 720.0f;
constexpr float MinUnit = 0.8f; // smaller text stops being legible
constexpr float Pad = 4.0f;
constexpr float TextPx = 11.0f;
constexpr float GridRowPx = 10.0f;
constexpr float SceneRowPx = 14.0f;
constexpr float EventRowPx = 14.0f;
constexpr float TickRowPx = 12.0f;
constexpr float MarkRowPx = 12.0f;
constexpr float Inset = 2.0f;        // between a row's edge and what it holds
constexpr float LabelGap = 3.0f;     // between a shape and its name
constexpr float LaneGap = 8.0f;      // between neighbours in one lane
constexpr float MaxNameShare = 0.2f; // of the window width, for the name column

// %g leaves out trailing zeros: 128 reads " 128 bpm" and 127.5 reads " 127.5 bpm".
std::string gridName(const SyncTimeline& timeline)
{
    if (!timeline.hasGrid())
        return "no beat grid";
    char bpm[32];
    std::snprintf(bpm, sizeof bpm, " %g bpm", static_cast<double>(timeline.bpm()));
    return timeline.gridName() + bpm;
}

} // namespace

// The view equals the timeline's span here, so zoomed_ stays false and neither the waveform, the
// parts of a beat nor trigger lengths are drawn.
TimelineStripLayout::TimelineStripLayout(const SyncTimeline& timeline, int width, int height,
                                         const Measure& measure)
    : TimelineStripLayout(timeline, width, height, measure, Zoom{{static_cast<double>(timeline.from()),
                                                                  static_cast<double>(timeline.to())}})
{
}

TimelineStripLayout::TimelineStripLayout(const SyncTimeline& timeline, int width, int height,
                                         const Measure& measure, const Zoom& zoom)
    : timeline_(timeline), width_(std::max(width, 1)), height_(std::max(height, 1))
{
    view_ = zoom.view;
    // An empty or reversed view, or one with a NaN end, falls back to the whole span; x would
    // otherwise divide by zero or run backwards.
    if (!(view_.to > view_.from))
        view_ = {static_cast<double>(timeline_.from()), static_cast<double>(timeline_.to())};
    // Cutting off either end counts as zoomed; a view that covers the whole span or more does not.
    zoomed_ = view_.from > timeline_.from() || view_.to < timeline_.to();
    // A window 1440 pixels high gives a unit of 2; at 576 pixels and below the unit stays at 0.8.
    unit_ = std::max(static_cast<float>(height_) / ReferenceHeight, MinUnit);
    textHeight_ = scaled(TextPx);
    const auto textWidth = [&](const std::string& text) { return measure(text) * textHeight_; };

    float names = 0.0f;
    for (const std::string& name : {gridName(timeline_), std::string("scenes"), std::string("events"), std::string("triggers"),
                                    std::string("marks")})
        names = std::max(names, textWidth(name));
    // Names start one Pad in and are cut to the column less two, so three leave the widest name
    // whole with a Pad to spare. Only the cap makes layNames shorten anything: in a 1280 pixel
    // wide window the column never exceeds 256.
    const float column = std::min(names + scaled(3.0f * Pad), static_cast<float>(width_) * MaxNameShare);
    timeLeft_ = column + scaled(Pad);
    // At least one pixel of width is kept even in a tiny window, since timeAt divides by it.
    timeRight_ = std::max(timeLeft_ + 1.0f, static_cast<float>(width_) - scaled(2.0f * Pad));

    // Events in time order, each with its name beside it.
    const auto& ramps = timeline_.ramps();
    // These are indices into ramps. events is filled in the same order, so events[k] belongs to
    // ramps[order[k]]; layEvents relies on that pairing.
    std::vector<std::size_t> order;
    // Zoomed in, the events out of view take no lane, or they would pile up at the ends.
    for (std::size_t i = 0; i < ramps.size(); ++i)
        if (!zoomed_ || (ramps[i].end >= view_.from && ramps[i].start <= view_.to))
            order.push_back(i);
    // Events that start together go by their end, and full ties keep the timeline's order, so the
    // result does not vary between layouts.
    std::stable_sort(order.begin(), order.end(), [&ramps](std::size_t a, std::size_t b) {
        return ramps[a].start != ramps[b].start ? ramps[a].start < ramps[b].start : ramps[a].end < ramps[b].end;
    });
    std::vector<Item> events;
    events.reserve(order.size());
    for (const std::size_t i : order)
        events.push_back(place(x(ramps[i].start), x(ramps[i].end), textWidth(ramps[i].name)));

    // A trigger list is a shape from its first tick to its last; one with none inside the span
    // still shows its name at the left.
    std::vector<Item> lists;
    // Each list gets an item even with no tick in view, which keeps lists[i] matched to
    // tickLists()[i] for layTicks.
    for (const TimelineTicks& list : timeline_.tickLists()) {
        // The ticks are in time order.
        float first = timeLeft_;
        float last = timeLeft_;
        const auto inView = std::lower_bound(list.ticks.begin(), list.ticks.end(), view_.from,
                                             [](const TimelineTick& t, double time) { return t.time < time; });
        if (inView != list.ticks.end() && inView->time <= view_.to) {
            // The tick at inView is already known to be within the view, so end lies past it and
            // std::prev(end) is valid.
            const auto end = std::upper_bound(inView, list.ticks.end(), view_.to,
                                              [](double time, const TimelineTick& t) { return time < t.time; });
            first = x(inView->time);
            last = x(std::prev(end)->time);
        }
        // Its name leads into the ticks where there is room before them.
        const float label = textWidth(list.name);
        // With the first tick at 300, a label 60 wide and a gap of 3, the name starts at 237. If
        // that falls left of the time axis, place puts the name after the last tick instead.
        const float before = first - scaled(LabelGap) - label;
        lists.push_back(before >= timeLeft_ ? Item{before, last, before, 0} : place(first, last, label));
    }

    // Packing writes the lane into each item and returns at least 1, so a timeline without events
    // or triggers still gets a row for them.
    const int eventLanes = packLanes(events);
    const int tickLanes = packLanes(lists);
    layRows(eventLanes, tickLanes);
    // The rows are stacked up from the window's bottom, so more lanes move the panel's top edge
    // upwards.
    panel_ = {0.0f, rows_.front().top - scaled(Pad), static_cast<float>(width_), static_cast<float>(height_), Ink::Panel};
    boxes_.push_back(panel_);
    boxes_.push_back({0.0f, panel_.top, column, panel_.bottom, Ink::NameColumn});
    layNames(column, measure);
    if (zoomed_)
        layWave(zoom);
    layGrid();
    layScenes(measure);
    layEvents(order, events);
    layTicks(lists);

    // Faint rules between the groups of rows below the grid.
    for (std::size_t i = 2; i < rows_.size(); ++i)
        if (rows_[i].kind != rows_[i - 1].kind)
            lines_.push_back({0.0f, rows_[i].top, static_cast<float>(width_), rows_[i].top, Ink::Separator});
}

float TimelineStripLayout::x(double t) const
{
    // With a view of 1000 to 3000 ms on pixels 200 to 1200, 1500 ms lands at 450. Times outside
    // the view give pixels outside the strip, so callers clamp or skip them.
    return static_cast<float>(timeLeft_ + (t - view_.from) * (timeRight_ - timeLeft_) / (view_.to - view_.from));
}

double TimelineStripLayout::timeAt(float px) const
{
    // The inverse of x, equally unclamped: 450 in the same view gives 1500 ms back.
    return view_.from + (static_cast<double>(px) - timeLeft_) * (view_.to - view_.from) / (timeRight_ - timeLeft_);
}

std::optional<std::size_t> TimelineStripLayout::rowAt(float y) const
{
    // Rows touch, and their shared edge belongs to the lower one. Above the first row and in the
    // padding below the last there is no row.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (y >= rows_[i].top && y < rows_[i].bottom)
            return i;
    return std::nullopt;
}

// Jumps from one pixel column to the next by binary search, so the cost follows the number of
// columns that hold ticks rather than the number of ticks. The range must be in time order and lie
// within list.ticks.
void TimelineStripLayout::layDenseTicks(const TimelineTicks& list, std::vector<TimelineTick>::const_iterator begin,
                                        std::vector<TimelineTick>::const_iterator end, const Row& row)
{
    const auto first = list.ticks.begin();
    for (auto it = begin; it != end;) {
        const float column = std::floor(x(it->time));
        // The first tick past this column.
        const double next = timeAt(column + 1.0f);
        auto after = std::lower_bound(it, end, next, [](const TimelineTick& t, double time) { return t.time < time; });
        // Rounding in x and timeAt can put the column's end at or before the tick itself. The
        // search then returns the same tick, and without this step the loop would never move on.
        if (after == it)
            ++after;
        // offBeatBefore is a running count, so two different values mean at least one off-beat
        // tick from it up to after: 4 before the first and 6 before the second means two of them,
        // and the line turns amber.
        const bool off = list.offBeatBefore[static_cast<std::size_t>(after - first)] !=
                         list.offBeatBefore[static_cast<std::size_t>(it - first)];
        const float tx = x(it->time);
        if (tx >= timeLeft_ && tx <= timeRight_)
            lines_.push_back({tx, row.top + scaled(Inset), tx, row.bottom - scaled(Inset),
                              off ? Ink::TickOffBeat : Ink::Tick});
        it = after;
    }
}

void TimelineStripLayout::layWave(const Zoom& zoom)
{
    if (!zoom.wave || zoom.wave->columns().empty())
        return;
    const float top = rows_[1].top;
    const float bottom = rows_.back().bottom;
    // The wave is centred on the rows below the grid and fills up to 80 percent of their height.
    const float middle = (top + bottom) * 0.5f;
    const float half = (bottom - top) * 0.4f;
    const int columns = std::max(1, static_cast<int>(timeRight_ - timeLeft_));
    // The envelope is resampled to one column for each pixel of the time axis, so c serves as both
    // column index and pixel offset.
    const WaveEnvelope view = zoom.wave->view(zoom.waveSpanMs, view_.from, view_.to, columns);
    for (int c = 0; c < columns; ++c) {
        const WaveEnvelope::Column& column = view.columns()[static_cast<std::size_t>(c)];
        const float high = std::clamp(column.high, -1.0f, 1.0f);
        const float low = std::clamp(column.low, -1.0f, 1.0f);
        // Columns without any extent, such as silence, leave no box.
        if (high <= low)
            continue;
        const float left = timeLeft_ + static_cast<float>(c);
        // For rows from 100 to 200 the middle is 150 and half is 40, so a column from -0.5 to 0.5
        // fills 130 to 171. The extra pixel keeps very quiet columns visible.
        boxes_.push_back({left, middle - high * half, left + 1.0f, middle - low * half + 1.0f, Ink::Wave});
    }
}

// Callers use the result without checking for the end, which holds because layRows adds at least
// one row of each kind. Rows of a kind are adjacent, so adding a lane number to the result gives
// that lane's row.
std::vector<TimelineStripLayout::Row>::const_iterator TimelineStripLayout::firstRow(RowKind kind) const
{
    return std::find_if(rows_.begin(), rows_.end(), [kind](const Row& row) { return row.kind == kind; });
}

// The result spans the shape and its name together, so packLanes keeps both clear of neighbours.
// The name goes to the right, or to the left when only that side has room; if neither does, it
// stays right and runs past the end.
TimelineStripLayout::Item TimelineStripLayout::place(float x0, float x1, float labelWidth) const
{
    x0 = std::clamp(x0, timeLeft_, timeRight_);
    x1 = std::clamp(x1, timeLeft_, timeRight_);
    float labelX = x1 + scaled(LabelGap);
    // On an axis from 200 to 1200, a shape from 1150 to 1180 with a 60 pixel name and a gap of 3
    // would end at 1243. The name moves to 1087 instead.
    if (labelX + labelWidth > timeRight_ && x0 - scaled(LabelGap) - labelWidth >= timeLeft_)
        labelX = x0 - scaled(LabelGap) - labelWidth;
    return {std::min(x0, labelX), std::max(x1, labelX + labelWidth), labelX, 0};
}

// First fit from left to right: each item takes the topmost lane whose last item ends a LaneGap
// before it. The sorting is done on indices, so the items keep their places and callers can go on
// matching them by position.
int TimelineStripLayout::packLanes(std::vector<Item>& items) const
{
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&items](std::size_t a, std::size_t b) { return items[a].left < items[b].left; });
    std::vector<float> ends;
    for (const std::size_t i : order) {
        Item& item = items[i];
        int lane = -1;
        // With a gap of 8 and items 200 to 300, 250 to 400 and 310 to 350, the second needs lane
        // 1, while the third fits lane 0 again because 308 is not past 310.
        for (std::size_t l = 0; l < ends.size() && lane < 0; ++l)
            if (ends[l] + scaled(LaneGap) <= item.left)
                lane = static_cast<int>(l);
        if (lane < 0 && static_cast<int>(ends.size()) < MaxLanes) {
            lane = static_cast<int>(ends.size());
            ends.push_back(item.right);
        } else if (lane < 0) {
            // Once MaxLanes is reached the item overlaps another in the lane that ends first,
            // which keeps the panel's height bounded.
            lane = static_cast<int>(std::min_element(ends.begin(), ends.end()) - ends.begin());
        }
        auto& end = ends[static_cast<std::size_t>(lane)];
        // An item forced into a lane may end before the one it overlaps, so the lane's end must
        // not move back.
        end = std::max(end, item.right);
        item.lane = lane;
    }
    return std::max(1, static_cast<int>(ends.size()));
}

// The order is relied on elsewhere: the grid is the front row, scenes are at index 1 and marks are
// at the back. Only the first lane of a kind carries a name, and layNames skips the others.
void TimelineStripLayout::layRows(int eventLanes, int tickLanes)
{
    rows_.push_back({RowKind::Grid, "", 0.0f, scaled(GridRowPx)});
    rows_.push_back({RowKind::Scenes, "scenes", 0.0f, scaled(SceneRowPx)});
    for (int lane = 0; lane < eventLanes; ++lane)
        rows_.push_back({RowKind::Events, lane == 0 ? "events" : "", 0.0f, scaled(EventRowPx)});
    for (int lane = 0; lane < tickLanes; ++lane)
        rows_.push_back({RowKind::Ticks, lane == 0 ? "triggers" : "", 0.0f, scaled(TickRowPx)});
    rows_.push_back({RowKind::Marks, "marks", 0.0f, scaled(MarkRowPx)});

    // The rows carry their heights so far; stack them up from the bottom edge.
    float bottom = static_cast<float>(height_) - scaled(Pad);
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
        const float h = row->bottom;
        row->bottom = bottom;
        row->top = bottom - h;
        bottom = row->top;
    }
}

void TimelineStripLayout::layNames(float column, const Measure& measure)
{
    rows_.front().name = gridName(timeline_);
    // Names are cut to the column; a binary search keeps a hostile long one cheap.
    const float room = column - scaled(2.0f * Pad);
    for (const Row& row : rows_) {
        if (row.name.empty())
            continue;
        // low is always a length known to fit. With room for 5 of 8 bytes, mid goes 4, 6, 5 and
        // low ends at 5.
        std::size_t low = 0;
        std::size_t high = row.name.size();
        while (low < high) {
            // Rounding up matters: with low 4 and high 5, rounding down would try 4 again and
            // never finish.
            const std::size_t mid = (low + high + 1) / 2;
            if (measure(row.name.substr(0, mid)) * textHeight_ <= room)
                low = mid;
            else
                high = mid - 1;
        }
        labels_.push_back({scaled(Pad), (row.top + row.bottom - textHeight_) * 0.5f, row.name.substr(0, low), Ink::Name});
    }
}

void TimelineStripLayout::layGrid()
{
    const Row& grid = rows_.front();
    const float bodyTop = rows_[1].top;
    const float bodyBottom = rows_.back().bottom;
    const double pxPerMs = (timeRight_ - timeLeft_) / (view_.to - view_.from);
    // A beat of 500 ms at 0.1 pixels per ms is 50 pixels wide. This spacing decides whether plain
    // beats, bar lines and parts of a beat are drawn.
    const float beatPx = static_cast<float>(timeline_.beatMs() * pxPerMs);
    const bool beats = beatPx >= MinBeatSpacing;
    const bool barLines = beatPx * SyncTimeline::BeatsPerBar >= MinBarLineSpacing;
    // The division is kept even when the view is not zoomed, though its lines are drawn only when
    // it is. Without a grid it is 0.
    division_ = timeline_.hasGrid() ? SyncTimeline::divisionFor(beatPx, MinDivisionSpacing) : 0;
    const auto& all = timeline_.beats();
    // The walk starts a beat early because parts of a beat outside the view can fall inside: with
    // 500 ms beats and a view from 1000, the beat at 900 has its half at 1150.
    const auto first = std::lower_bound(all.begin(), all.end(), view_.from - timeline_.beatMs(),
                                        [](const TimelineBeat& b, double t) { return b.time < t; });
    for (auto it = first; it != all.end() && it->time <= view_.to + timeline_.beatMs(); ++it) {
        const TimelineBeat& beat = *it;
        // Only a zoomed view shows the parts of a beat, so the whole demo looks as it always did.
        if (zoomed_ && division_ > 1)
            for (int part = 1; part < division_; ++part) {
                // Each part is worked out from the beat itself, so rounding does not add up. Four
                // parts of 500 ms fall at 125, 250 and 375, and the even one is drawn taller.
                const float px = x(beat.time + timeline_.beatMs() * part / division_);
                if (px >= timeLeft_ && px <= timeRight_)
                    lines_.push_back({px, grid.bottom - (grid.bottom - grid.top) * (part % 2 == 0 ? 0.35f : 0.2f), px,
                                      grid.bottom, Ink::Division});
            }
        const float bx = x(beat.time);
        if (bx < timeLeft_ || bx > timeRight_)
            continue;
        // Starts of bars are marked at any scale, while plain beats give way when they get too
        // close.
        if (beat.barStart) {
            lines_.push_back({bx, grid.top, bx, grid.bottom, Ink::Bar});
            if (barLines)
                lines_.push_back({bx, bodyTop, bx, bodyBottom, Ink::BarLine});
        } else if (beats) {
            lines_.push_back({bx, (grid.top + grid.bottom) * 0.5f, bx, grid.bottom, Ink::Beat});
        }
    }
}

void TimelineStripLayout::layScenes(const Measure& measure)
{
    const Row& row = *firstRow(RowKind::Scenes);
    std::vector<const TimelineSpan*> spans;
    for (const TimelineSpan& span : timeline_.scenes())
        spans.push_back(&span);
    std::stable_sort(spans.begin(), spans.end(),
                     [](const TimelineSpan* a, const TimelineSpan* b) { return a->start < b->start; });
    // The shade flips only for scenes that are drawn, so neighbours on screen differ even when a
    // hidden or empty one lies between them.
    bool alt = false;
    for (const TimelineSpan* span : spans) {
        const float left = std::max(x(span->start), timeLeft_);
        const float right = std::min(x(span->end), timeRight_);
        if (right <= left)
            continue;
        // One pixel kept clear at the end shows where the next scene takes over.
        boxes_.push_back({left, row.top + 1.0f, std::max(left + 1.0f, right - 1.0f), row.bottom - 1.0f,
                          alt ? Ink::SceneAlt : Ink::Scene});
        alt = !alt;
        // A name that does not fit its span is left out rather than spill over the next one.
        const float inner = scaled(LabelGap);
        // The visible part is what counts: a scene cut to 100 pixels, with a gap of 3 on each
        // side, shows names up to 94 wide.
        if (measure(span->name) * textHeight_ + 2.0f * inner <= right - left)
            labels_.push_back({left + inner, (row.top + row.bottom - textHeight_) * 0.5f, span->name, Ink::Label});
    }
}

void TimelineStripLayout::layEvents(const std::vector<std::size_t>& order, const std::vector<Item>& items)
{
    const auto lanes = firstRow(RowKind::Events);
    // Ramps out of view take no lane, so they keep the first event row as their entry and every
    // ramp index has a valid row.
    rampRows_.assign(timeline_.ramps().size(), static_cast<std::size_t>(lanes - rows_.begin()));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const TimelineRamp& ramp = timeline_.ramps()[order[k]];
        const Row& row = *(lanes + items[k].lane);
        rampRows_[order[k]] = static_cast<std::size_t>(lanes - rows_.begin()) + static_cast<std::size_t>(items[k].lane);
        const float low = row.bottom - scaled(Inset);
        const float high = row.top + scaled(Inset);
        const float x0 = x(ramp.start);
        const float x1 = x(ramp.end);
        const Ink ink = ramp.offBeat ? Ink::RampOffBeat : Ink::Ramp;
        if (x1 <= x0) {
            // An event of no length is a step.
            if (x0 >= timeLeft_ && x0 <= timeRight_)
                ramps_.push_back({x0, low, x0, high, low, ink});
        } else {
            // Cut at the strip's ends where the ramp runs past them, keeping its slope.
            const float a = std::max(x0, timeLeft_);
            const float b = std::min(x1, timeRight_);
            // Measured from the uncut ends: a ramp from pixel 100 to 500 that is cut at 200 starts
            // a quarter of the way up. Pixels count downwards, so high is the smaller value.
            const auto yAt = [&](float px) { return low + (high - low) * (px - x0) / (x1 - x0); };
            if (a <= b)
                ramps_.push_back({a, yAt(a), b, yAt(b), low, ink});
        }
        labels_.push_back({items[k].labelX, (row.top + row.bottom - textHeight_) * 0.5f, ramp.name,
                           ramp.offBeat ? Ink::LabelOffBeat : Ink::Label});
    }
}

void TimelineStripLayout::layTicks(const std::vector<Item>& items)
{
    const auto lanes = firstRow(RowKind::Ticks);
    listRows_.assign(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TimelineTicks& list = timeline_.tickLists()[i];
        const Row& row = *(lanes + items[i].lane);
        listRows_[i] = static_cast<std::size_t>(lanes - rows_.begin()) + static_cast<std::size_t>(items[i].lane);
        // Only the ticks in view, and one line a pixel column however many share it (amber
        // wins): a hostile list of hundreds of thousands draws as a few thousand lines.
        const auto begin = std::lower_bound(list.ticks.begin(), list.ticks.end(), view_.from,
                                            [](const TimelineTick& t, double time) { return t.time < time; });
        // Lengths rule out the dense path below, which draws one line per column and no tails.
        const bool lengths = zoomed_ && list.hasLength;
        const auto end = std::upper_bound(begin, list.ticks.end(), view_.to,
                                          [](double time, const TimelineTick& t) { return time < t.time; });
        // On an axis 1000 pixels wide the search takes over above 2002 ticks in view.
        if (!lengths && end - begin > 2 * static_cast<std::ptrdiff_t>(timeRight_ - timeLeft_ + 1.0f)) {
            // More ticks than pixels: a line for each column that holds any, found by search.
            layDenseTicks(list, begin, end, row);
            labels_.push_back({items[i].labelX, (row.top + row.bottom - textHeight_) * 0.5f, list.name, Ink::Label});
            continue;
        }
        // No tick's column is negative, so -1 means there is no line to merge with yet.
        float lastColumn = -1.0f;
        for (auto it = begin; it != end; ++it) {
            const float tx = x(it->time);
            if (tx < timeLeft_ || tx > timeRight_)
                continue;
            const Ink ink = it->offBeat ? Ink::TickOffBeat : Ink::Tick;
            const float column = std::floor(tx);
            if (column == lastColumn) {
                // The last line is this column's tick here, so recolouring it is enough to let
                // amber win.
                if (ink == Ink::TickOffBeat)
                    lines_.back().ink = ink;
            } else {
                lines_.push_back({tx, row.top + scaled(Inset), tx, row.bottom - scaled(Inset), ink});
                lastColumn = column;
            }
            if (lengths && it->length > 0) {
                const float tail = std::min(x(it->time + it->length), timeRight_);
                // Tails shorter than two pixels would hardly show beside the tick and are left
                // out.
                if (tail - tx >= 2.0f) {
                    const float y = row.bottom - scaled(Inset) - 1.0f;
                    lines_.push_back({tx, y, tail, y, Ink::TickLength});
                    // The last line is now the tail, not a tick. Forgetting the column makes the
                    // next tick add its own line instead of recolouring the tail.
                    lastColumn = -1.0f;
                }
            }
        }
        labels_.push_back({items[i].labelX, (row.top + row.bottom - textHeight_) * 0.5f, list.name, Ink::Label});
    }
}

std::optional<TimelineStripLayout::Line> TimelineStripLayout::cursor(double t) const
{
    // A time at either end of the view still counts; beyond them the line would cross the name
    // column or leave the strip.
    if (t < view_.from || t > view_.to)
        return std::nullopt;
    const float cx = x(t);
    return Line{cx, panel_.top, cx, panel_.bottom, Ink::Cursor};
}

void TimelineStripLayout::addMarks(const std::vector<TimelineMark>& marks, std::vector<Box>& out) const
{
    const Row& row = rows_.back();
    for (const TimelineMark& mark : marks) {
        // A mark taken while time ran backwards still covers the stretch between its ends.
        float left = x(std::min(mark.start, mark.end));
        float right = x(std::max(mark.start, mark.end));
        if (right < timeLeft_ || left > timeRight_)
            continue;
        left = std::max(left, timeLeft_);
        // A mark with no duration still gets one pixel. The limit lies a pixel past the axis so
        // that one at the very end shows too: at 1200 on an axis ending there it fills 1200 to
        // 1201.
        right = std::min(std::max(right, left + 1.0f), timeRight_ + 1.0f);
        out.push_back({left, row.top + scaled(Inset), right, row.bottom - scaled(Inset), Ink::Mark});
    }
}

} // namespace democore
