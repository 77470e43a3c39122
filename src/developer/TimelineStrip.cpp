/*
 * The strip's shapes are built in two stages: prepare turns a fresh layout into cached vertices
 * and text runs, and buildFrame copies those vertices and appends what changes from frame to
 * frame. An empty layout_ is the sign that the cache is stale, so setTimeline and setZoom drop it
 * and the next prepare builds it again. draw runs both stages in that order, then puts the text on
 * top in a pass of its own. Shapes appended later lie over earlier ones of their kind, which is
 * why the fixed ones go first and the cursor last.
 */
#include "developer/TimelineStrip.h"

#include "resources/FontManager.h"
#include "window/GLView.h"

#include <GL/glew.h>

#include <cmath>

namespace democore {

using Ink = TimelineStripLayout::Ink;

namespace {

void addBox(std::vector<OverlayVertex>& out, const TimelineStripLayout::Box& box)
{
    addOverlayBox(out, box.left, box.top, box.right, box.bottom, TimelineStrip::color(box.ink));
}

// Upright and level lines of one pixel go through pixel centres, or some would vanish between
// two columns or rows.
float centred(float v)
{
    // Anything from 10.0 up to just under 11.0 becomes 10.5.
    return std::floor(v) + 0.5f;
}

void addLine(std::vector<OverlayVertex>& out, TimelineStripLayout::Line line)
{
    // An exact comparison is enough, as the layout gives both ends of an upright line the same
    // value. Sloped lines keep their coordinates, so ramps are not bent.
    if (line.x0 == line.x1)
        line.x0 = line.x1 = centred(line.x0);
    if (line.y0 == line.y1)
        line.y0 = line.y1 = centred(line.y0);
    const demomath::Color4 c = TimelineStrip::color(line.ink);
    out.push_back({line.x0, line.y0, c});
    out.push_back({line.x1, line.y1, c});
}

} // namespace

demomath::Color4 TimelineStrip::color(Ink ink)
{
    // Calm blue-greys over a dark glass; amber is kept for what is off the beat.
    switch (ink) {
    case Ink::Panel: return {0.04f, 0.05f, 0.07f, 0.72f};
    case Ink::NameColumn: return {0.0f, 0.0f, 0.0f, 0.25f};
    case Ink::Separator: return {1.0f, 1.0f, 1.0f, 0.10f};
    case Ink::Beat: return {0.75f, 0.80f, 0.90f, 0.30f};
    case Ink::Bar: return {0.85f, 0.90f, 1.00f, 0.65f};
    case Ink::BarLine: return {0.80f, 0.85f, 1.00f, 0.07f};
    case Ink::Scene: return {0.26f, 0.38f, 0.50f, 0.55f};
    case Ink::SceneAlt: return {0.36f, 0.40f, 0.50f, 0.55f};
    case Ink::Ramp: return {0.50f, 0.86f, 0.80f, 0.95f};
    case Ink::Tick: return {0.75f, 0.70f, 0.95f, 0.90f};
    case Ink::RampOffBeat:
    case Ink::TickOffBeat: return {1.00f, 0.62f, 0.25f, 1.0f};
    case Ink::Mark: return {0.55f, 0.80f, 0.45f, 0.55f};
    case Ink::Cursor: return {1.00f, 0.93f, 0.80f, 0.95f};
    case Ink::Name: return {0.70f, 0.74f, 0.80f, 1.0f};
    case Ink::Label: return {0.86f, 0.88f, 0.90f, 1.0f};
    case Ink::LabelOffBeat: return {1.00f, 0.72f, 0.40f, 1.0f};
    case Ink::Division: return {0.75f, 0.80f, 0.90f, 0.22f};
    case Ink::Wave: return {0.55f, 0.65f, 0.80f, 0.07f};
    case Ink::TickLength: return {0.75f, 0.70f, 0.95f, 0.45f};
    case Ink::Selected: return {0.40f, 0.95f, 1.00f, 1.0f};
    case Ink::Armed: return {1.00f, 0.40f, 0.40f, 1.0f};
    case Ink::DragText: return {1.00f, 1.00f, 1.00f, 1.0f};
    }
    // An ink without a case above comes out as opaque white.
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void TimelineStrip::setTimeline(SyncTimeline timeline)
{
    layout_.reset(); // it points into the timeline being replaced
    timeline_ = std::move(timeline);
}

void TimelineStrip::setZoom(const TimelineStripLayout::Zoom& zoom)
{
    // This may be called each frame with the same view; without the early return every such call
    // would force a new layout.
    if (zoom_ && zoom_->view.from == zoom.view.from && zoom_->view.to == zoom.view.to && zoom_->wave == zoom.wave)
        return;
    zoom_ = zoom;
    layout_.reset();
}

// The shapes are in window pixels and replace the previous set whole. They stay until the next
// call and leave the cached layout alone.
void TimelineStrip::setOverlay(std::vector<TimelineStripLayout::Box> boxes,
                               std::vector<TimelineStripLayout::Line> lines,
                               std::vector<TimelineStripLayout::Label> labels)
{
    overlayBoxes_ = std::move(boxes);
    overlayLines_ = std::move(lines);
    overlayLabels_ = std::move(labels);
}

void TimelineStrip::prepare(int width, int height, const TimelineStripLayout::Measure& measure)
{
    // The measure is only asked while laying out, so text widths stay as they were until the
    // layout is dropped or the size changes.
    if (!timeline_ || (layout_ && layout_->width() == width && layout_->height() == height))
        return;
    layout_ = zoom_ ? std::make_unique<TimelineStripLayout>(*timeline_, width, height, measure, *zoom_)
                    : std::make_unique<TimelineStripLayout>(*timeline_, width, height, measure);
    fixedQuads_.clear();
    fixedLines_.clear();
    texts_.clear();
    for (const auto& label : layout_->labels())
        texts_.push_back({label.x, label.y, label.text, color(label.ink)});
    for (const auto& box : layout_->boxes())
        addBox(fixedQuads_, box);
    for (const auto& line : layout_->lines())
        addLine(fixedLines_, line);
    for (const auto& ramp : layout_->ramps()) {
        addLine(fixedLines_, {ramp.x0, ramp.y0, ramp.x1, ramp.y1, ramp.ink});
        // A faint wedge under the line makes a ramp of a few pixels read as one.
        demomath::Color4 fill = color(ramp.ink);
        // The wedge's corners run around the shape from the floor. A whole ramp starts on the
        // floor, so its quad is a triangle; one cut at the strip's left end starts higher and
        // gives a trapezoid.
        fill.a *= 0.2f;
        fixedQuads_.push_back({ramp.x0, ramp.floor, fill});
        fixedQuads_.push_back({ramp.x1, ramp.floor, fill});
        fixedQuads_.push_back({ramp.x1, ramp.y1, fill});
        fixedQuads_.push_back({ramp.x0, ramp.y0, fill});
    }
}

void TimelineStrip::buildFrame(int now, const std::vector<TimelineMark>& marks)
{
    // Before the first prepare these are empty; after a dropped layout they are still the previous
    // shapes, shown without marks or cursor.
    quads_ = fixedQuads_;
    lines_ = fixedLines_;
    if (!layout_)
        return;
    std::vector<TimelineStripLayout::Box> boxes;
    layout_->addMarks(marks, boxes);
    for (const auto& box : boxes)
        addBox(quads_, box);
    for (const auto& box : overlayBoxes_)
        addBox(quads_, box);
    for (const auto& line : overlayLines_)
        addLine(lines_, line);
    if (const auto cursor = layout_->cursor(now))
        addLine(lines_, *cursor);
}

void TimelineStrip::draw(int now, const std::vector<TimelineMark>& marks)
{
    if (!timeline_)
        return;
    Font* font = FontManager::instance().getFont("debugfont");
    const GLView& view = GLView::instance();
    // Widths are given as multiples of the line height, which the layout scales to its own text
    // size. Without a font, a name of 10 bytes counts as 5 line heights, or 55 pixels at a text
    // height of 11.
    prepare(view.width(), view.height(), [font](const std::string& text) {
        // Without the font the names take room as if set in a narrow type, and are not drawn.
        return font && font->getLineHeight() > 0.0f ? font->getTextWidth(text) / font->getLineHeight()
                                                    : 0.5f * static_cast<float>(text.size());
    });
    buildFrame(now, marks);
    drawOverlay(quads_, lines_);
    if (!font || font->getLineHeight() <= 0.0f)
        return;
    const float scale = layout_->textHeight() / font->getLineHeight();
    // texts_ holds the cached labels of the layout. This frame's labels are appended behind them
    // and cut off again after drawing, or they would pile up frame by frame. The early return
    // above comes before anything is appended.
    const std::size_t kept = texts_.size();
    for (const auto& label : overlayLabels_)
        texts_.push_back({label.x, label.y, label.text, color(label.ink)});
    const bool noted = !note_.empty();
    if (noted) {
        const float gap = 0.5f * layout_->textHeight();
        const TimelineStripLayout::Box& panel = layout_->panel();
        // A label's y is its top, so the note sits half a text height above the panel, with its
        // right end the same distance from the panel's right edge.
        texts_.push_back({panel.right - gap - font->getTextWidth(note_) * scale,
                          panel.top - gap - layout_->textHeight(), note_, color(Ink::Label)});
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    font->drawTexts(texts_, scale);
    glDisable(GL_BLEND);
    texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(kept), texts_.end());
}

} // namespace democore
