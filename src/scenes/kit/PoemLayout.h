// PoemLayout: where a scene's timed lines go on a window of a given size. Needs no GL: the
// font is only measured.
//
// Everything is worked out in tuned pixels (a window DrawingScale::ReferenceHeight high and as
// wide as the window's shape makes it) and then scaled by the window's height, so the poem keeps
// its place and size in the picture at every window size. In tuned pixels:
// - a line starts at x = Left (the credits: a gap after the line before it), its stanza's top
//   plus its row times the row pitch down, at the size TextScale;
// - the row pitch is two font line heights, or more where the font's glyph cells at that size,
//   with the drift of two neighbours towards each other, would otherwise meet;
// - a stanza too wide for the window draws its letters smaller until it fits (its rows stay);
// - a stanza that would leave the window, or meet a line of an earlier stanza shown at the same
//   time, moves up or down to the nearest place where it does neither.
#pragma once

#include "resources/Font.h"
#include "scenes/kit/PoemTable.h"

#include <vector>

namespace democore {

class PoemLayout {
public:
    static constexpr float TextScale = 1.6f;
    static constexpr float Left = 50.0f;
    // Between a line and the one that follows it on its row.
    static constexpr float FollowGap = 40.0f;
    // Kept free along every window edge.
    static constexpr float Edge = 8.0f;
    // Kept between lines of different stanzas moved apart.
    static constexpr float Gap = 2.0f;

    // What a line's glyphs cover of the window, in pixels, y down.
    using Box = TextBounds;
    // One line on the window: its pen position and size for Font::drawText (at the font's own
    // scale), how far its drift reaches there, and the box its glyphs cover wherever the drift
    // takes them.
    struct Place {
        float x = 0.0f;
        float y = 0.0f;
        float size = 0.0f;
        float driftUnit = 0.0f; // window pixels per tuned pixel of drift
        Box box;
    };

    // Measures every line with font (null: lines without extent, rows two line heights of 0).
    PoemLayout(PoemTable table, const Font* font);

    // The lines' places on a window of this size (kept until the size changes).
    const std::vector<Place>& place(int width, int height);

    const PoemTable& table() const { return table_; }
    // Tuned pixels between two rows of a stanza.
    float rowPitch() const { return pitch_; }

    // Both lines are shown (alpha above 0) at some moment.
    static bool shownTogether(const PoemTable::Line& a, const PoemTable::Line& b);
    static bool overlap(const Box& a, const Box& b);

private:
    // The tuned-pixel boxes of the lines of one stanza placed with its top at top.
    void layStanza(int stanza, float top, float fit, std::vector<Box>& boxes, std::vector<float>& xs,
                   std::vector<float>& ys) const;
    float stanzaFit(int stanza, float width) const;

    PoemTable table_;
    std::vector<TextBounds> extents_; // glyph cells at size 1, pen at 0
    float pitch_ = 0.0f;
    int width_ = -1;
    int height_ = -1;
    std::vector<Place> places_;
};

} // namespace democore
