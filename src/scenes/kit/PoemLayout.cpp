/*
 * Turns a poem table into pen positions, sizes and boxes in window pixels. The constructor
 * measures every line once and derives the row pitch. After that, place takes the stanzas in
 * ascending number: it shrinks each to the width, tries it at its tuned top, slides it to the
 * nearest free height and fixes it there, so later stanzas give way to earlier ones. All of this
 * happens in tuned pixels until the last loop multiplies by the window's unit.
 */
#include "scenes/kit/PoemLayout.h"

#include "resources/Font.h"
#include "scenes/TimedText.h"
#include "window/DrawingScale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace democore {

namespace {

// Floor of the shrink factor: where the margins alone fill the width, the room is zero or negative
// and would give letters no size or a mirrored one.
constexpr float MinFit = 0.05f;

float driftX(const PoemTable::Line& line)
{
    return line.drift ? TimedText::MaxDriftX : 0.0f;
}

float driftY(const PoemTable::Line& line)
{
    return line.drift ? TimedText::MaxDriftY : 0.0f;
}

} // namespace

// The loop reads table_, since the parameter has already been moved from. The font is used only
// here and its pointer is not kept.
PoemLayout::PoemLayout(PoemTable table, const Font* font) : table_(std::move(table))
{
    float cellTop = 0.0f;
    float cellBottom = 0.0f;
    float drift = 0.0f;
    bool any = false;
    for (const PoemTable::Line& line : table_.lines) {
        const TextBounds b = font ? font->textBounds(line.text) : TextBounds();
        extents_.push_back(b);
        // A line without height keeps its entry in extents_, so indices still match the table, but
        // has no say in the pitch.
        if (b.bottom <= b.top)
            continue;
        cellTop = any ? std::min(cellTop, b.top) : b.top;
        cellBottom = any ? std::max(cellBottom, b.bottom) : b.bottom;
        drift = std::max(drift, driftY(line));
        any = true;
    }
    // Rows two line heights apart, as tuned, unless the font's cells (descenders of one row,
    // ascenders of the next) and the drift of both rows towards each other would meet there.
    const float lineHeight = font ? font->getLineHeight() : 0.0f;
    // With a line height of 20, cells from -18 to 6 and a drift of 4, the cells need 24 * 1.6 + 8
    // = 46.4, which beats 40.
    pitch_ = std::max(2.0f * lineHeight, (cellBottom - cellTop) * TextScale + 2.0f * drift);
}

bool PoemLayout::shownTogether(const PoemTable::Line& a, const PoemTable::Line& b)
{
    // Alpha is 0 at both ends of a line's time, so lines that only touch are never seen together.
    return a.fadeIn.minimum < b.fadeOut.maximum && b.fadeIn.minimum < a.fadeOut.maximum;
}

bool PoemLayout::overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

float PoemLayout::stanzaFit(int stanza, float width) const
{
    // Each run of lines that follow one another on a row must end inside the window.
    float fit = 1.0f;
    const auto& lines = table_.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A follower is measured with the line that starts its run. The first line has nothing
        // before it and starts a run even when flagged.
        if (lines[i].stanza != stanza || (lines[i].followsPrevious && i > 0))
            continue;
        float fixed = Left;
        float grows = extents_[i].right * TextScale;
        std::size_t last = i;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].followsPrevious; ++j) {
            fixed += FollowGap;
            grows += extents_[j].right * TextScale;
            last = j;
        }
        fixed += driftX(lines[last]);
        const float room = width - Edge - fixed;
        if (grows > 0.0f && grows > room)
            fit = std::min(fit, std::max(MinFit, room / grows));
    }
    return fit;
}

void PoemLayout::layStanza(int stanza, float top, float fit, std::vector<Box>& boxes, std::vector<float>& xs,
                           std::vector<float>& ys) const
{
    const auto& lines = table_.lines;
    const float s = TextScale * fit;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PoemTable::Line& line = lines[i];
        if (line.stanza != stanza)
            continue;
        // A follower needs the x of the line before it, so lines are laid in table order and xs
        // must already hold that entry.
        const float x = line.followsPrevious && i > 0 ? xs[i - 1] + extents_[i - 1].right * s + FollowGap : Left;
        const float y = top + pitch_ * static_cast<float>(line.row);
        const TextBounds& e = extents_[i];
        xs[i] = x;
        ys[i] = y;
        boxes[i] = {x + e.left * s - driftX(line), y + e.top * s - driftY(line), x + e.right * s + driftX(line),
                    y + e.bottom * s + driftY(line)};
    }
}

const std::vector<PoemLayout::Place>& PoemLayout::place(int width, int height)
{
    // The stored size starts at -1, so the first call for a real window always lays out.
    if (width == width_ && height == height_)
        return places_;
    width_ = width;
    height_ = height;

    const float unit = DrawingScale::unitFor(std::max(height, 1));
    const float tunedWidth = static_cast<float>(std::max(width, 1)) / unit;
    const float tunedHeight = DrawingScale::ReferenceHeight;
    const auto& lines = table_.lines;
    const std::size_t count = lines.size();

    std::vector<Box> boxes(count);
    std::vector<float> xs(count, Left);
    std::vector<float> ys(count, 0.0f);
    std::vector<float> fits(count, 1.0f);
    std::vector<bool> placed(count, false);

    int stanzas = 0;
    for (const PoemTable::Line& line : lines)
        stanzas = std::max(stanzas, line.stanza + 1);

    for (int stanza = 0; stanza < stanzas; ++stanza) {
        const float fit = stanzaFit(stanza, tunedWidth);
        const float tunedTop =
            static_cast<std::size_t>(stanza) < table_.stanzaTops.size() ? table_.stanzaTops[static_cast<std::size_t>(stanza)] : 0.0f;

        // The stanza's extent around its top, and the lines of earlier stanzas it must clear.
        std::vector<Box> own(boxes);
        // The trial goes into copies, so boxes and ys keep the final places of earlier stanzas. xs
        // is written directly because x does not depend on the top.
        std::vector<float> ownYs(ys);
        layStanza(stanza, tunedTop, fit, own, xs, ownYs);
        float above = 0.0f;
        float below = 0.0f;
        bool any = false;
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < count; ++i) {
            if (lines[i].stanza != stanza)
                continue;
            members.push_back(i);
            above = any ? std::min(above, own[i].top - tunedTop) : own[i].top - tunedTop;
            below = any ? std::max(below, own[i].bottom - tunedTop) : own[i].bottom - tunedTop;
            any = true;
        }
        const float highest = Edge - above;
        // A stanza taller than the window would put lowest above highest, which std::clamp does
        // not allow; both then become highest and the stanza's upper edge stays inside.
        const float lowest = std::max(highest, tunedHeight - Edge - below);

        // Shifts the trial boxes by the change of top instead of laying the stanza out again, and
        // tests them only against placed lines on screen at the same time.
        const auto clears = [&](float top) {
            for (const std::size_t i : members) {
                Box box = own[i];
                box.top += top - tunedTop;
                box.bottom += top - tunedTop;
                for (std::size_t j = 0; j < count; ++j)
                    if (placed[j] && shownTogether(lines[i], lines[j]) && overlap(box, boxes[j]))
                        return false;
            }
            return true;
        };
        // The nearest top inside the window that clears everything: where the stanza was tuned,
        // or just above or just below a line in its way.
        std::vector<float> candidates{std::clamp(tunedTop, highest, lowest)};
        for (const std::size_t i : members)
            for (std::size_t j = 0; j < count; ++j) {
                if (!placed[j] || !shownTogether(lines[i], lines[j]))
                    continue;
                // With a blocking line's top at 200 and the member reaching 60 below its stanza's
                // top, the candidate is 200 - 2 - 60 = 138, which ends the member at 198.
                candidates.push_back(boxes[j].top - Gap - (own[i].bottom - tunedTop));
                candidates.push_back(boxes[j].bottom + Gap - (own[i].top - tunedTop));
            }
        // Stays the tuned top, held inside the window, when no candidate clears.
        float top = candidates.front();
        float best = -1.0f;
        for (const float c : candidates) {
            if (c < highest || c > lowest || !clears(c))
                continue;
            const float distance = std::fabs(c - tunedTop);
            // A negative best means none found yet. On equal distance the earlier candidate wins,
            // so above goes before below for the same pair of lines.
            if (best < 0.0f || distance < best) {
                best = distance;
                top = c;
            }
        }

        // Now into the shared arrays, where later stanzas find these lines as obstacles.
        layStanza(stanza, top, fit, boxes, xs, ys);
        for (const std::size_t i : members) {
            placed[i] = true;
            fits[i] = fit;
        }
    }

    places_.assign(count, Place());
    for (std::size_t i = 0; i < count; ++i) {
        Place& p = places_[i];
        p.x = xs[i] * unit;
        p.y = ys[i] * unit;
        p.size = TextScale * fits[i] * unit;
        p.driftUnit = unit;
        p.box = {boxes[i].left * unit, boxes[i].top * unit, boxes[i].right * unit, boxes[i].bottom * unit};
    }
    return places_;
}

} // namespace democore
