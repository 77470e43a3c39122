// TimelineEditor: the timeline strip as a sync editor, without GL. It reads the pointer once a
// frame against the strip's layout: the wheel zooms around the pointer, dragging the background
// scrolls, the ruler and the current-time line seek; events' edges and ramps, trigger ticks and
// their lengths are dragged, ticks are added with a double click, chosen (click, shift-click,
// shift-drag box) and deleted together. Times snap to the beat grid's parts the zoom shows
// unless placed freely. A trigger list armed for recording takes taps at the heard music time of
// their key-down. Every change goes to the one edit history as one step; a click that does not
// drag changes nothing but the choice of ticks.
#pragma once

#include "developer/StripView.h"
#include "developer/TimelineStripLayout.h"
#include "editing/EditHistory.h"
#include "window/PointerState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace democore {

class TimelineEditor {
public:
    // Pixels around an edge, a tick or the current-time line that still grab it.
    static constexpr float GrabPx = 4.0f;
    // A press moves this far before it counts as a drag.
    static constexpr float DragPx = 3.0f;
    // Two clicks this close in time and place are a double click.
    static constexpr double DoubleClickSeconds = 0.5;
    // A trigger added to a list without any gets this length.
    static constexpr int DefaultLength = 200;

    struct Hit {
        enum class Kind { None, Ruler, Cursor, Background, EventStart, EventEnd, EventWhole, Tick, TickLength, TickRow };
        Kind kind = Kind::None;
        std::size_t item = 0; // the timeline's ramp or trigger list
        int tick = -1;        // the list's trigger index
    };

    struct Input {
        std::optional<PointerState> pointer; // none while the panel has the mouse
        bool shift = false;
        bool free = false;      // place to the millisecond, off the grid
        bool deleteKey = false; // pressed this frame
        bool armKey = false;    // pressed this frame: arm the list under the pointer, or disarm
        double seconds = 0.0;   // any steady clock, for double clicks
        int now = 0;            // demo time
        int endTime = 1;
        std::uint64_t revision = 0; // moves with every change of the sync data
    };

    // What the wiring must do: move the demo (music and clock) to a time.
    struct Result {
        std::optional<int> seek;
        std::string movedEvent; // the event a drag ended on, to tell where it is now
    };

    // What the strip is under (x, y), the current time at cursorMs.
    static Hit hitTest(const TimelineStripLayout& layout, const SyncTimeline& timeline, float x, float y,
                       double cursorMs);
    // Where a time dragged to t lands: on the grid's parts the layout shows (whole beats at
    // least), or at the nearest millisecond when free.
    static int place(const TimelineStripLayout& layout, const SyncTimeline& timeline, double t, bool free);

    StripView& view() { return view_; }
    const StripView& view() const { return view_; }

    // One frame of pointer and keys over the layout of the timeline the strip shows. history may
    // be null: the view and seeking still work, nothing is edited.
    Result frame(const Input& input, const TimelineStripLayout& layout, const SyncTimeline& timeline,
                 EditHistory* history);
    // A key tapped at heard music time ms: a trigger on the armed list (none armed: nothing).
    // Answers the time it was put at.
    std::optional<int> tap(double heardMs, bool free, const TimelineStripLayout& layout, const SyncTimeline& timeline,
                           EditHistory* history, int endTime);

    // The armed list's name, or empty.
    const std::string& armed() const { return armed_; }
    void arm(std::string list) { armed_ = std::move(list); }
    // How many ticks are chosen.
    std::size_t selectedCount() const { return selected_.size(); }
    bool dragging() const { return drag_.has_value(); }
    // Drawn over the strip: chosen ticks, the box being drawn, the dragged time as text, the armed list.
    void addOverlay(const TimelineStripLayout& layout, const SyncTimeline& timeline, const EditHistory* history,
                    std::vector<TimelineStripLayout::Box>& boxes, std::vector<TimelineStripLayout::Line>& lines,
                    std::vector<TimelineStripLayout::Label>& labels) const;

private:
    struct Drag {
        Hit hit;
        float x0 = 0.0f;
        float y0 = 0.0f;
        double t0 = 0.0;        // the time under the press
        double viewFrom = 0.0;  // the view at the press
        bool moved = false;
        bool box = false;       // shift held: choosing ticks in a box
        // What is being moved, as it was at the press.
        std::string name;
        int start = 0;
        int length = 0;
        std::vector<std::pair<EditHistory::SiteId, int>> ticks; // time sites and their times
    };

    void press(const Input& input, const PointerState& p, const TimelineStripLayout& layout,
               const SyncTimeline& timeline, EditHistory* history, Result& result);
    void move(const Input& input, const PointerState& p, const TimelineStripLayout& layout,
              const SyncTimeline& timeline, EditHistory* history, Result& result);
    void release(const Input& input, const TimelineStripLayout& layout, const SyncTimeline& timeline,
                 EditHistory* history, Result& result);
    void addAt(const Hit& hit, float x, bool free, const TimelineStripLayout& layout, const SyncTimeline& timeline,
               EditHistory* history, int endTime);
    // The time sites of a list in trigger-index order, kept until the document changes.
    const std::vector<EditHistory::SiteId>& sitesOf(const std::string& list, const EditHistory& history) const;
    std::optional<EditHistory::SiteId> siteOf(const std::string& list, int index, const EditHistory& history) const;
    std::optional<EditHistory::SiteId> eventSite(const std::string& name, const char* key,
                                                 const EditHistory& history) const;
    bool isSelected(EditHistory::SiteId id) const;

    StripView view_;
    std::optional<Drag> drag_;
    bool held_ = false;
    float lastX_ = 0.0f;
    float lastY_ = 0.0f;
    double lastClick_ = -1.0;
    int lastNow_ = 0;
    float lastClickX_ = 0.0f;
    std::string dragText_;
    float dragTextX_ = 0.0f;
    std::string armed_;
    std::vector<EditHistory::SiteId> selected_; // sorted
    mutable std::string sitesList_;
    mutable const ScriptDocument* sitesDocument_ = nullptr;
    mutable std::uint64_t sitesRevision_ = 0;
    std::uint64_t revision_ = 0;
    mutable std::vector<EditHistory::SiteId> sites_;
};

} // namespace democore
