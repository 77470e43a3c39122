// Font: one bitmap font (glyph cells in a page texture, advances, kerning) that lays out a
// string as one textured quad per character in window pixels, y growing downward.
#pragma once

#include "core/math/Color4.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace democore {

// One character of a font as its descriptor places it, with texture coordinates derived from
// the page size.
struct Glyph {
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int page = 0;
    int chnl = 0;
    std::map<int, int> kerning; // second character -> extra advance
    float texLeft = 0.0f;
    float texTop = 0.0f;
    float texRight = 0.0f;
    float texBottom = 0.0f;
};

// One text of a batch: its pen position, as drawText takes it, and its colour.
struct TextRun {
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
    demomath::Color4 color;
};

// The box the glyph cells of a text cover with the pen at (0, 0), y down.
struct TextBounds {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class Font {
public:
    // Alignment bits of drawText's flags.
    static constexpr int AlignRight = 4;
    static constexpr int AlignCenter = 0x20;
    static constexpr int AlignBottom = 0x10;
    static constexpr int AlignMiddle = 0x40;

    // Scale 1, both names stored, no glyphs.
    void init(const std::string& name, const std::string& textureName);

    // Draws text with its pen at (x, y), size times the font's scale; flags hold alignment bits.
    void drawText(float x, float y, const std::string& text, float size, int flags) const;
    // Many texts, left-aligned, at one size in one pass: one texture bind and one quad list.
    void drawTexts(const std::vector<TextRun>& runs, float size) const;
    // Scale times the sum of the advances and kerning; characters without a glyph add nothing.
    float getTextWidth(const std::string& text) const;
    float getLineHeight() const { return scale_ * static_cast<float>(lineHeight_); }
    // What drawText covers of the window at size 1: the union of the glyph quads it emits, at
    // the font's scale; all zero when no character has a glyph. Needs no GL.
    TextBounds textBounds(const std::string& text) const;

    void setScale(float s) { scale_ = s; }
    float getScale() const { return scale_; }

    void setLineHeight(int h) { lineHeight_ = h; }
    int lineHeight() const { return lineHeight_; }
    const std::string& name() const { return name_; }
    const std::string& textureName() const { return textureName_; }

    // Replaces an earlier glyph of the same id.
    void addGlyph(const Glyph& glyph) { glyphs_[glyph.id] = glyph; }
    // Null when the font has no glyph for id.
    const Glyph* glyph(int id) const;
    Glyph* glyph(int id);
    const std::map<int, Glyph>& glyphs() const { return glyphs_; }

private:
    void beginText() const;
    void endText() const;
    // The quads of text with its pen at (x, y), s pixels per font unit, inside glBegin(GL_QUADS).
    void emitQuads(float x, float y, const std::string& text, float s) const;
    // The pen advance of text[i], whose glyph is g (null: none), in font units, kerning with the
    // next character included.
    std::int64_t advance(const Glyph* g, const std::vector<int>& codes, std::size_t i) const;

    int lineHeight_ = 0;
    float scale_ = 1.0f;
    std::string name_;
    std::string textureName_;
    std::map<int, Glyph> glyphs_;
};

} // namespace democore
