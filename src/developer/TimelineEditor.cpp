/*
 * Turns each frame's pointer and keys over the timeline strip into seeks, view changes, a
 * selection of triggers and edits of the history's document. frame is the entry: it takes the
 * delete key, wheel and arm key first, then calls press, move or release, which share drag_ from
 * button down to button up. hitTest decides at the press what is grabbed, and that choice holds
 * for the whole drag. Triggers are edited by site id, found from a list's name and a tick's index;
 * without a history nothing is edited. tap adds triggers apart from the pointer, and addOverlay
 * draws the resulting state.
 */
#include "developer/TimelineEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace democore {

using Box = TimelineStripLayout::Box;
using Line = TimelineStripLayout::Line;
using Label = TimelineStripLayout::Label;
using Ink = TimelineStripLayout::Ink;
using RowKind = TimelineStripLayout::RowKind;

namespace {

std::string timeText(int ms)
{
    // The milliseconds are padded to three digits, so 2005 reads "2.005 s".
    char text[48];
    std::snprintf(text, sizeof text, "%d.%03d s", ms / 1000, std::abs(ms % 1000));
    return text;
}

// The trigger of list nearest to time t, as an index into its ticks; none for an empty list.
std::optional<std::size_t> nearestTick(const TimelineTicks& list, double t)
{
    if (list.ticks.empty())
        return std::nullopt;
    // The search needs the ticks sorted by time.
    const auto after = std::lower_bound(list.ticks.begin(), list.ticks.end(), t,
                                        [](const TimelineTick& tick, double time) { return tick.time < time; });
    if (after == list.ticks.begin())
        return 0;
    if (after == list.ticks.end())
        return list.ticks.size() - 1;
    const auto before = std::prev(after);
    // A tie goes to the earlier tick: with ticks at 100 and 200, 150 gives the first and 151 the
    // second.
    return static_cast<std::size_t>((t - before->time <= after->time - t ? before : after) - list.ticks.begin());
}

} // namespace

// Finds what lies under a point by the row's kind: edges and tick marks within GrabPx come first,
// then event bodies or a list's empty row, with the current time's line tried last.
TimelineEditor::Hit TimelineEditor::hitTest(const TimelineStripLayout& layout, const SyncTimeline& timeline, float x,
                                            float y, double cursorMs)
{
    const Box& panel = layout.panel();
    if (x < panel.left || x > panel.right || y < panel.top || y > panel.bottom)
        return {};
    const auto row = layout.rowAt(y);
    if (x < layout.timeLeft() - GrabPx || !row)
        return {Hit::Kind::Background};
    const RowKind kind = layout.rows()[*row].kind;
    if (kind == RowKind::Grid)
        return {Hit::Kind::Ruler};
    Hit hit{Hit::Kind::Background};
    // Just above the largest distance accepted, so the first candidate within GrabPx is taken and
    // later ones must be nearer.
    float best = GrabPx + 1.0f;
    if (kind == RowKind::Events) {
        const auto& ramps = timeline.ramps();
        for (std::size_t i = 0; i < ramps.size(); ++i) {
            if (layout.rampRow(i) != *row)
                continue;
            const float x0 = layout.x(ramps[i].start);
            const float x1 = layout.x(ramps[i].end);
            // Near both edges of a short ramp, the nearer one.
            const float d0 = std::fabs(x - x0);
            const float d1 = std::fabs(x - x1);
            // The second test gives each half of a short ramp to its own edge: drawn from 100 to
            // 104, a press at 101 takes the start and one at 103 the end. In the exact middle the
            // start wins.
            if (d0 <= GrabPx && d0 < best && (d0 <= d1 || x < (x0 + x1) * 0.5f)) {
                best = d0;
                hit = {Hit::Kind::EventStart, i};
            }
            if (d1 <= GrabPx && d1 < best && x1 > x0) {
                best = d1;
                hit = {Hit::Kind::EventEnd, i};
            }
            // The body counts only while nothing else is found, and best is left alone, so an edge
            // of a later ramp in the same row can still replace it.
            if (hit.kind == Hit::Kind::Background && x > x0 && x < x1)
                hit = {Hit::Kind::EventWhole, i};
        }
    } else if (kind == RowKind::Ticks) {
        const double t = layout.timeAt(x);
        const auto& lists = timeline.tickLists();
        // Several lists may share a row; this remembers the one whose tick is nearest in time,
        // which is the list an empty spot in the row belongs to.
        std::optional<std::size_t> rowList;
        double rowDistance = 0.0;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (layout.listRow(i) != *row)
                continue;
            const auto near = nearestTick(lists[i], t);
            // The huge distance lets a list without ticks lose to one that has some, yet still be
            // chosen when it is alone in its row, so a first trigger can be added to it.
            const double distance = near ? std::fabs(lists[i].ticks[*near].time - t) : 1e18;
            if (!rowList || distance < rowDistance) {
                rowList = i;
                rowDistance = distance;
            }
            if (!near)
                continue;
            const TimelineTick& tick = lists[i].ticks[*near];
            const float d = std::fabs(x - layout.x(tick.time));
            if (d <= GrabPx && d < best) {
                best = d;
                // The hit carries the tick's own index, which siteOf looks up in the document, not
                // its position in ticks.
                hit = {Hit::Kind::Tick, i, tick.index};
            }
        }
        // A tick's length is grabbed at its end, where the zoom shows it.
        if (hit.kind != Hit::Kind::Tick && layout.zoomed())
            for (std::size_t i = 0; i < lists.size(); ++i) {
                if (layout.listRow(i) != *row || !lists[i].hasLength)
                    continue;
                const auto& ticks = lists[i].ticks;
                // Ticks whose end can lie near x start at most a length before it; lengths vary,
                // so look back over the ones that start before x.
                const auto end = std::upper_bound(ticks.begin(), ticks.end(), t,
                                                  [](double time, const TimelineTick& tick) { return time < tick.time; });
                // At most 64 ticks are looked at, which bounds the work in a dense list; the end
                // of a tick that starts further back is not found.
                for (auto it = end; it != ticks.begin() && std::distance(it, end) < 64;) {
                    --it;
                    const float d = std::fabs(x - layout.x(it->time + it->length));
                    if (it->length > 0 && d <= GrabPx && d < best) {
                        best = d;
                        hit = {Hit::Kind::TickLength, i, it->index};
                    }
                }
            }
        if (hit.kind == Hit::Kind::Background && rowList)
            hit = {Hit::Kind::TickRow, *rowList};
    }
    // The current time's line is the weakest target: it gives way to every edge, event body and
    // tick, so it never blocks an edit underneath it.
    if (hit.kind == Hit::Kind::Background || hit.kind == Hit::Kind::TickRow) {
        const float cx = layout.x(cursorMs);
        if (std::fabs(x - cx) <= GrabPx)
            return {Hit::Kind::Cursor};
    }
    return hit;
}

// Rounds t to whole milliseconds, snapped to the grid's division unless free is set or there is no
// grid. The result isn't limited to the demo, so each caller clamps it.
int TimelineEditor::place(const TimelineStripLayout& layout, const SyncTimeline& timeline, double t, bool free)
{
    if (!free && timeline.hasGrid())
        t = timeline.snap(t, std::max(1, layout.division()));
    return static_cast<int>(std::lround(t));
}

const std::vector<EditHistory::SiteId>& TimelineEditor::sitesOf(const std::string& list,
                                                                const EditHistory& history) const
{
    // One list's sites are kept, as the overlay and the clicks ask for them often. They are listed
    // again when the name, the document or the revision differs, so a change to the document has
    // to arrive with a new input.revision to be seen here. The returned reference holds the sites
    // of the last list asked for; a call for another list replaces them.
    if (list != sitesList_ || &history.document() != sitesDocument_ || revision_ != sitesRevision_) {
        sites_ = history.document().triggerSites(list);
        sitesList_ = list;
        sitesDocument_ = &history.document();
        sitesRevision_ = revision_;
    }
    return sites_;
}

std::optional<EditHistory::SiteId> TimelineEditor::siteOf(const std::string& list, int index,
                                                          const EditHistory& history) const
{
    const auto& sites = sitesOf(list, history);
    // The index comes from the timeline, while the sites come from the document; an index the
    // document has no trigger for gives none, and callers then edit nothing.
    if (index < 0 || index >= static_cast<int>(sites.size()))
        return std::nullopt;
    return sites[static_cast<std::size_t>(index)];
}

std::optional<EditHistory::SiteId> TimelineEditor::eventSite(const std::string& name, const char* key,
                                                             const EditHistory& history) const
{
    // An event's time and length are separate sites, told apart by key; move writes each one only
    // if it is found.
    ValueSite target;
    target.kind = ValueSite::Kind::Event;
    target.name = name;
    target.key = key;
    return history.document().find(target);
}

bool TimelineEditor::isSelected(EditHistory::SiteId id) const
{
    // Needs selected_ sorted, which release keeps up by inserting in place and by sorting after a
    // box.
    return std::binary_search(selected_.begin(), selected_.end(), id);
}

TimelineEditor::Result TimelineEditor::frame(const Input& input, const TimelineStripLayout& layout,
                                             const SyncTimeline& timeline, EditHistory* history)
{
    Result result;
    revision_ = input.revision;
    // Deleting waits until no drag is going on, since a drag holds the ids of the triggers it
    // moves. The selection is emptied because its ids name triggers that are gone.
    if (history && input.deleteKey && !selected_.empty() && !drag_) {
        history->removeTriggers(selected_);
        selected_.clear();
    }
    const PointerState* p = input.pointer ? &*input.pointer : nullptr;
    // Zooming is held off during a drag, so the scale that turns pointer movement into time
    // doesn't change halfway.
    if (p && p->inside && p->wheel != 0.0f && !drag_) {
        const Box& panel = layout.panel();
        if (p->y >= panel.top && p->x >= layout.timeLeft())
            view_.zoom(p->wheel, layout.timeAt(p->x));
    }
    if (input.armKey && p) {
        const Hit hit = hitTest(layout, timeline, p->x, p->y, input.now);
        const bool onList = hit.kind == Hit::Kind::Tick || hit.kind == Hit::Kind::TickRow ||
                            hit.kind == Hit::Kind::TickLength;
        const std::string list = onList ? timeline.tickLists()[hit.item].name : std::string();
        // The key toggles: over the armed list it disarms, over another list it arms that one
        // instead, and away from any list the empty name disarms.
        armed_ = list == armed_ ? std::string() : list;
    }
    const bool down = p && p->buttons[PointerState::Left];
    const int presses = p ? p->presses[PointerState::Left] : 0;
    // A press is taken only when no drag is held, and it is judged at pressX and pressY, since the
    // pointer may have moved on by the end of the frame.
    if (p && presses > 0 && !held_) {
        press(input, *p, layout, timeline, history, result);
        // Pressed and let go again within the frame: a click, or two.
        if (!down || presses > 1) {
            if (presses > 1 && drag_)
                drag_->moved = false;
            release(input, layout, timeline, history, result);
            if (presses > 1) {
                // Two presses within one frame never reach the timed double click in release, so
                // the second is handled here: on a list's row it adds a trigger. lastClick_ is
                // then cleared so that the next click doesn't pair with this one.
                const Hit hit = hitTest(layout, timeline, p->pressX, p->pressY, input.now);
                if (hit.kind == Hit::Kind::TickRow)
                    addAt(hit, p->pressX, input.free, layout, timeline, history, input.endTime);
                lastClick_ = -1.0;
            }
        }
    } else if (p && down && held_ && drag_) {
        move(input, *p, layout, timeline, history, result);
    } else if (held_ && !down) {
        release(input, layout, timeline, history, result);
    }
    // Stays false after a press that grabbed nothing, so moving on with the button still down
    // doesn't start a drag.
    held_ = down && drag_.has_value();
    // The view pages along when the current time runs (or is moved) out of it, not when the
    // maker has scrolled away from a time standing still.
    const bool wasInView = lastNow_ >= view_.from() && lastNow_ <= view_.to();
    // Whether the time was in view is judged by last frame's time, so lastNow_ is updated only
    // after this test.
    if (!drag_ && !held_ && input.now != lastNow_ && wasInView)
        view_.follow(input.now);
    lastNow_ = input.now;
    return result;
}

// Records where the grabbed thing stood at the press. move works out every frame from these values
// rather than from the last frame, so rounding and snapping don't add up and dragging back
// restores the old place.
void TimelineEditor::press(const Input& input, const PointerState& p, const TimelineStripLayout& layout,
                           const SyncTimeline& timeline, EditHistory* history, Result& result)
{
    (void)result;
    Drag drag;
    drag.hit = hitTest(layout, timeline, p.pressX, p.pressY, input.now);
    if (drag.hit.kind == Hit::Kind::None)
        return;
    drag.x0 = p.pressX;
    drag.y0 = p.pressY;
    drag.t0 = layout.timeAt(p.pressX);
    drag.viewFrom = view_.from();
    if (drag.hit.kind == Hit::Kind::EventStart || drag.hit.kind == Hit::Kind::EventEnd ||
        drag.hit.kind == Hit::Kind::EventWhole) {
        const TimelineRamp& ramp = timeline.ramps()[drag.hit.item];
        drag.name = ramp.name;
        drag.start = ramp.start;
        drag.length = ramp.end - ramp.start;
    } else if ((drag.hit.kind == Hit::Kind::Tick || drag.hit.kind == Hit::Kind::TickLength) && history) {
        const TimelineTicks& list = timeline.tickLists()[drag.hit.item];
        drag.name = list.name;
        const auto id = siteOf(list.name, drag.hit.tick, *history);
        // Without a site drag.ticks stays empty, which move and release read as a tick that can't
        // be edited.
        if (id) {
            const Trigger grabbed = history->document().trigger(*id);
            drag.start = grabbed.time;
            drag.length = grabbed.length;
            // A tick that is one of the chosen drags them all; any other drags alone.
            if (drag.hit.kind == Hit::Kind::Tick && isSelected(*id)) {
                for (const auto other : selected_)
                    drag.ticks.emplace_back(other, history->document().trigger(other).time);
            } else {
                // A length drag also lands here, even on a chosen tick, so it holds exactly one
                // trigger, the one move reads from the front of the list.
                drag.ticks.emplace_back(*id, grabbed.time);
            }
        }
    }
    drag_ = std::move(drag);
    lastX_ = p.pressX;
    lastY_ = p.pressY;
}

void TimelineEditor::move(const Input& input, const PointerState& p, const TimelineStripLayout& layout,
                          const SyncTimeline& timeline, EditHistory* history, Result& result)
{
    Drag& drag = *drag_;
    lastX_ = p.x;
    lastY_ = p.y;
    if (!drag.moved) {
        // Until the pointer has gone DragPx from the press nothing changes, so a shaky click stays
        // a click. Once moved is set it stays set, even if the pointer comes back.
        if (std::hypot(p.x - drag.x0, p.y - drag.y0) < DragPx)
            return;
        drag.moved = true;
        const bool edits = drag.hit.kind == Hit::Kind::EventStart || drag.hit.kind == Hit::Kind::EventEnd ||
                           drag.hit.kind == Hit::Kind::EventWhole ||
                           ((drag.hit.kind == Hit::Kind::Tick || drag.hit.kind == Hit::Kind::TickLength) &&
                            !drag.ticks.empty());
        // Opened once, at the first real movement, and left open over the following frames until
        // release ends it, so the many setValue calls of one drag belong together. Drags of the
        // ruler, the view or a box open no group.
        if (edits && history)
            history->beginGroup();
    }
    const double t = layout.timeAt(p.x);
    dragTextX_ = p.x;
    dragText_.clear();
    // Read again each frame: pressing or letting go of shift during the drag switches between
    // drawing a box and scrolling.
    const bool box = input.shift && (drag.hit.kind == Hit::Kind::Background || drag.hit.kind == Hit::Kind::TickRow);
    drag.box = box;
    switch (drag.hit.kind) {
    case Hit::Kind::Ruler:
    case Hit::Kind::Cursor: {
        const int to = std::clamp(static_cast<int>(std::lround(t)), 0, input.endTime);
        result.seek = to;
        dragText_ = timeText(to);
        break;
    }
    case Hit::Kind::Background:
    case Hit::Kind::TickRow:
        if (!box) {
            // The time under the press stays under the pointer.
            const double msPerPx = view_.width() / std::max(1.0f, layout.timeRight() - layout.timeLeft());
            // scroll takes a step, not a target, so the present start is subtracted. With the view
            // at 1000 when pressed, 10 ms per pixel and the pointer 30 px to the right, the target
            // is 700; if the view already stands at 800, the step is -100.
            view_.scroll(drag.viewFrom - (p.x - drag.x0) * msPerPx - view_.from());
        }
        break;
    case Hit::Kind::EventStart:
    case Hit::Kind::EventEnd:
    case Hit::Kind::EventWhole: {
        if (!history)
            break;
        const int end = drag.start + drag.length;
        int start = drag.start;
        int length = drag.length;
        if (drag.hit.kind == Hit::Kind::EventWhole) {
            // The distance between the press and the event's start is kept: an event at 1000
            // pressed at 1200 and dragged to 1700 goes to 1500 before snapping.
            start = std::max(0, place(layout, timeline, drag.start + (t - drag.t0), input.free));
        } else if (drag.hit.kind == Hit::Kind::EventStart) {
            // The end stays put and the length takes up the difference: an event from 1000 to 1500
            // whose start is dragged to 1200 gets length 300. The start can't pass the end, so the
            // length never falls below 0.
            start = std::clamp(place(layout, timeline, t, input.free), 0, end);
            length = end - start;
        } else {
            length = std::max(0, place(layout, timeline, t, input.free) - drag.start);
        }
        // The start is written even when it is back at its old value, because an earlier frame of
        // this drag may have written another.
        if (const auto site = eventSite(drag.name, "time", *history); site && start != drag.start)
            history->setValue(*site, start);
        else if (site)
            history->setValue(*site, drag.start);
        if (const auto site = eventSite(drag.name, "length", *history))
            history->setValue(*site, length);
        dragText_ = drag.hit.kind == Hit::Kind::EventEnd ? timeText(start + length) : timeText(start);
        break;
    }
    case Hit::Kind::Tick: {
        if (!history || drag.ticks.empty())
            break;
        // Only the grabbed tick is snapped; the others move by the same delta and keep their
        // spacing. If it goes from 1000 to 1250, one at 1100 goes to 1350, on the grid or not.
        // Each is clamped alone, so ticks pushed against either end of the demo can gather there,
        // but they spread again when dragged back, since time is the one from the press.
        const int grabbed = std::clamp(place(layout, timeline, drag.start + (t - drag.t0), input.free), 0, input.endTime);
        const int delta = grabbed - drag.start;
        for (const auto& [id, time] : drag.ticks)
            history->setValue(id, std::clamp(time + delta, 0, input.endTime));
        dragText_ = timeText(grabbed);
        break;
    }
    case Hit::Kind::TickLength: {
        if (!history || drag.ticks.empty())
            break;
        const int length = std::max(0, place(layout, timeline, t, input.free) - drag.start);
        // A trigger without a site for its length is left unchanged.
        if (const auto site = history->document().lengthSite(drag.ticks.front().first))
            history->setValue(*site, length);
        dragText_ = "length " + std::to_string(length) + " ms";
        break;
    }
    case Hit::Kind::None: break;
    }
}

void TimelineEditor::release(const Input& input, const TimelineStripLayout& layout, const SyncTimeline& timeline,
                             EditHistory* history, Result& result)
{
    if (!drag_)
        return;
    // Taken out and cleared first, so that each return below leaves no drag behind.
    Drag drag = std::move(*drag_);
    drag_.reset();
    dragText_.clear();
    if (history && history->inGroup())
        history->endGroup();
    if (drag.moved && (drag.hit.kind == Hit::Kind::EventStart || drag.hit.kind == Hit::Kind::EventEnd ||
                       drag.hit.kind == Hit::Kind::EventWhole))
        result.movedEvent = drag.name;
    // The box reaches from the press to the last pointer position move saw. A row counts if the
    // box touches it at all, and a tick if its start lies between the box's sides.
    if (drag.moved && drag.box && history) {
        // The ticks inside the box are chosen, added to those already chosen.
        const float left = std::min(drag.x0, lastX_);
        const float right = std::max(drag.x0, lastX_);
        const float top = std::min(drag.y0, lastY_);
        const float bottom = std::max(drag.y0, lastY_);
        const double from = layout.timeAt(left);
        const double to = layout.timeAt(right);
        const auto& lists = timeline.tickLists();
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const auto& row = layout.rows()[layout.listRow(i)];
            if (row.bottom < top || row.top > bottom)
                continue;
            const auto& sites = sitesOf(lists[i].name, *history);
            for (const TimelineTick& tick : lists[i].ticks)
                if (tick.time >= from && tick.time <= to && tick.index < static_cast<int>(sites.size()))
                    selected_.push_back(sites[static_cast<std::size_t>(tick.index)]);
        }
        // Sorting restores the order isSelected searches by, and unique drops ticks that were
        // already chosen before the box.
        std::sort(selected_.begin(), selected_.end());
        selected_.erase(std::unique(selected_.begin(), selected_.end()), selected_.end());
        return;
    }
    if (drag.moved)
        return;
    // A click.
    switch (drag.hit.kind) {
    case Hit::Kind::Ruler:
        result.seek = std::clamp(static_cast<int>(std::lround(drag.t0)), 0, input.endTime);
        break;
    case Hit::Kind::Tick:
        if (history && !drag.ticks.empty()) {
            const auto id = siteOf(drag.name, drag.hit.tick, *history);
            if (!id)
                break;
            const auto at = std::lower_bound(selected_.begin(), selected_.end(), *id);
            // A plain click leaves this tick alone chosen, even if it was one of many; with shift
            // it is added or taken out, and at is the place that keeps the list sorted.
            if (!input.shift) {
                selected_.assign(1, *id);
            } else if (at != selected_.end() && *at == *id) {
                selected_.erase(at);
            } else {
                selected_.insert(at, *id);
            }
        }
        break;
    case Hit::Kind::Background:
    case Hit::Kind::TickRow:
        if (!input.shift)
            selected_.clear();
        // A second click soon after, close by, on a list's row: a new trigger there.
        if (drag.hit.kind == Hit::Kind::TickRow && lastClick_ >= 0.0 &&
            input.seconds - lastClick_ <= DoubleClickSeconds && std::fabs(drag.x0 - lastClickX_) <= GrabPx) {
            addAt(drag.hit, drag.x0, input.free, layout, timeline, history, input.endTime);
            // Cleared, and the return skips the lines that would record this click, so a third
            // quick click starts a new pair instead of adding another trigger.
            lastClick_ = -1.0;
            return;
        }
        break;
    default: break;
    }
    // Reached only by clicks: a drag returns earlier and leaves the last click as it was.
    lastClick_ = input.seconds;
    lastClickX_ = drag.x0;
}

void TimelineEditor::addAt(const Hit& hit, float x, bool free, const TimelineStripLayout& layout,
                           const SyncTimeline& timeline, EditHistory* history, int endTime)
{
    if (!history || hit.kind != Hit::Kind::TickRow)
        return;
    const TimelineTicks& list = timeline.tickLists()[hit.item];
    const int time = std::clamp(place(layout, timeline, layout.timeAt(x), free), 0, endTime);
    // The new trigger takes the length of its nearest neighbour in time, so it fits in with the
    // list around it; an empty list gives DefaultLength.
    const auto near = nearestTick(list, time);
    const int length = near ? list.ticks[*near].length : DefaultLength;
    history->addTrigger(list.name, Trigger{time, length});
}

// Adds a trigger to the armed list at the time heard, placed as addAt places one, and returns that
// time. Nothing is returned without a history, with no list armed, when no list has the armed
// name, or when the history doesn't add the trigger.
std::optional<int> TimelineEditor::tap(double heardMs, bool free, const TimelineStripLayout& layout,
                                       const SyncTimeline& timeline, EditHistory* history, int endTime)
{
    if (!history || armed_.empty())
        return std::nullopt;
    const auto& lists = timeline.tickLists();
    const auto list = std::find_if(lists.begin(), lists.end(), [this](const TimelineTicks& l) { return l.name == armed_; });
    if (list == lists.end())
        return std::nullopt;
    const int time = std::clamp(place(layout, timeline, heardMs, free), 0, endTime);
    const auto near = nearestTick(*list, time);
    const int length = near ? list->ticks[*near].length : DefaultLength;
    if (!history->addTrigger(armed_, Trigger{time, length}))
        return std::nullopt;
    return time;
}

// Appends to the caller's boxes, lines and labels and changes nothing in them: marks for chosen
// ticks, the selection box, the armed list's label and the text of the current drag.
void TimelineEditor::addOverlay(const TimelineStripLayout& layout, const SyncTimeline& timeline,
                                const EditHistory* history, std::vector<Box>& boxes, std::vector<Line>& lines,
                                std::vector<Label>& labels) const
{
    const auto& lists = timeline.tickLists();
    if (history && !selected_.empty()) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const auto& row = layout.rows()[layout.listRow(i)];
            const auto& sites = sitesOf(lists[i].name, *history);
            float lastColumn = -1.0f;
            const auto& view = layout.view();
            // Starts at the first tick in view and stops after the last, so a zoomed view doesn't
            // walk the whole list.
            const auto begin = std::lower_bound(lists[i].ticks.begin(), lists[i].ticks.end(), view.from,
                                                [](const TimelineTick& t, double time) { return t.time < time; });
            for (auto it = begin; it != lists[i].ticks.end() && it->time <= view.to; ++it) {
                if (it->index >= static_cast<int>(sites.size()) || !isSelected(sites[static_cast<std::size_t>(it->index)]))
                    continue;
                const float tx = layout.x(it->time);
                // Chosen ticks falling in one pixel column get one line: 120.2 and 120.7 both
                // floor to 120, so the second is skipped. As ticks come in time order, comparing
                // with the last column drawn is enough.
                if (std::floor(tx) == lastColumn)
                    continue;
                lastColumn = std::floor(tx);
                lines.push_back({tx, row.top, tx, row.bottom, Ink::Selected});
            }
        }
    }
    if (drag_ && drag_->moved && drag_->box) {
        const float l = std::min(drag_->x0, lastX_);
        const float r = std::max(drag_->x0, lastX_);
        const float t = std::min(drag_->y0, lastY_);
        const float b = std::max(drag_->y0, lastY_);
        for (const Line& edge : {Line{l, t, r, t, Ink::Selected}, Line{r, t, r, b, Ink::Selected},
                                 Line{r, b, l, b, Ink::Selected}, Line{l, b, l, t, Ink::Selected}})
            lines.push_back(edge);
    }
    if (!armed_.empty())
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (lists[i].name == armed_) {
                const auto& row = layout.rows()[layout.listRow(i)];
                labels.push_back({layout.timeLeft() + 2.0f, row.top - layout.textHeight(), "rec " + armed_, Ink::Armed});
            }
    if (!dragText_.empty()) {
        // On a dark ground of its own: the picture above may be bright.
        const float h = layout.textHeight();
        const float x = dragTextX_ + 6.0f;
        const float y = layout.panel().top - 1.6f * h;
        // The ground's width is estimated at 0.62 of the text height per character: "12.345 s" has
        // 8, so at height 10 it reaches 49.6 px to the right of x.
        boxes.push_back({x - 0.3f * h, y - 0.15f * h, x + 0.62f * h * static_cast<float>(dragText_.size()), y + 1.1f * h,
                         Ink::Panel});
        labels.push_back({x, y, dragText_, Ink::DragText});
    }
}

} // namespace democore
