// TimelineStrip: the developer timeline strip along the bottom of the window. It keeps the
// timeline it shows and a layout of it for the current window size, turns the layout into the
// coloured shapes of a frame, and draws them with the overlay helpers and the "debugfont" font.
// Laying out and building the shapes need no GL; only draw does.
#pragma once

#include "sync/SyncTimeline.h"
#include "render/DrawHelpers.h"
#include "developer/TimelineStripLayout.h"
#include "resources/Font.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace democore {

class TimelineStrip {
public:
    // Replaces the timeline shown; the layout follows at the next prepare.
    void setTimeline(SyncTimeline timeline);

    // Close zoom: the view shown and the soundtrack's envelope; the layout follows at the next
    // prepare when the view changed.
    void setZoom(const TimelineStripLayout::Zoom& zoom);
    // Shapes drawn over the strip this frame (an editor's choice of ticks, a dragged time).
    void setOverlay(std::vector<TimelineStripLayout::Box> boxes, std::vector<TimelineStripLayout::Line> lines,
                    std::vector<TimelineStripLayout::Label> labels);
    const SyncTimeline* timeline() const { return timeline_ ? &*timeline_ : nullptr; }

    // Lays the strip out for a window of the given size, unless its layout already fits.
    void prepare(int width, int height, const TimelineStripLayout::Measure& measure);
    // The quads and lines of a frame at time now: what stays put, then the marks and the cursor.
    void buildFrame(int now, const std::vector<TimelineMark>& marks);

    const TimelineStripLayout* layout() const { return layout_.get(); }
    const std::vector<OverlayVertex>& quads() const { return quads_; }
    const std::vector<OverlayVertex>& lines() const { return lines_; }

    // One line of text over the strip's right end (the last second's frame times).
    void setNote(std::string note) { note_ = std::move(note); }

    // Over the finished frame, at the window's size; nothing without a timeline.
    void draw(int now, const std::vector<TimelineMark>& marks);

    static demomath::Color4 color(TimelineStripLayout::Ink ink);

private:
    std::optional<SyncTimeline> timeline_;
    std::unique_ptr<TimelineStripLayout> layout_;
    std::vector<OverlayVertex> fixedQuads_;
    std::vector<OverlayVertex> fixedLines_;
    std::vector<OverlayVertex> quads_;
    std::vector<OverlayVertex> lines_;
    std::vector<TextRun> texts_;
    std::string note_;
    std::optional<TimelineStripLayout::Zoom> zoom_;
    std::vector<TimelineStripLayout::Box> overlayBoxes_;
    std::vector<TimelineStripLayout::Line> overlayLines_;
    std::vector<TimelineStripLayout::Label> overlayLabels_;
};

} // namespace democore
