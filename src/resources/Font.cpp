/*
 * Lays out strings as textured quads and measures them with the same pen arithmetic. A text is
 * first decoded by codePoints; each code is then looked up in glyphs_, and advance() gives the pen
 * step. Measuring sums whole font units, applies the scale at the end and makes no GL call.
 * Drawing puts emitQuads between beginText and endText, which must stay paired because the first
 * changes the projection and depth writes and the second sets them back. A code without a glyph is
 * skipped and leaves the pen where it was.
 */
#include "resources/Font.h"

#include "window/GLView.h"
#include "resources/TextureManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace democore {

namespace {

// Glyph ids are Unicode code points. Script and poem texts are UTF-8, so "ä" and "ö" are two
// bytes each; a byte that does not start a valid sequence counts as its Latin-1 character.
std::vector<int> codePoints(const std::string& text)
{
    std::vector<int> codes;
    codes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell how many bytes the sequence has; 0 marks a byte
        // that cannot start one, such as a stray continuation byte.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Keeps the payload bits of the first byte; the loop appends six per further byte. For "ä"
        // (C3 A4) the code starts as 3 and becomes (3 << 6) | 0x24 = 0xE4, 228.
        int code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The length is checked against the end of the text first, so a sequence cut off there is
        // never read past the string.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only one byte is consumed here, so the bytes after it are examined afresh: C3 41
            // yields 0xC3 and then "A".
            codes.push_back(lead);
            ++i;
        } else {
            codes.push_back(code);
            i += static_cast<std::size_t>(length);
        }
    }
    return codes;
}

} // namespace

void Font::init(const std::string& name, const std::string& textureName)
{
    scale_ = 1.0f;
    name_ = name;
    textureName_ = textureName;
    glyphs_.clear();
}

const Glyph* Font::glyph(int id) const
{
    const auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

Glyph* Font::glyph(int id)
{
    const auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

std::int64_t Font::advance(const Glyph* g, const std::vector<int>& codes, std::size_t i) const
{
    // Wide enough for any advance and kerning a glyph can be given, summed over any text.
    if (!g)
        return 0;
    // Kerning sits on the first glyph under the code of the second. With xadvance 20 and a pair
    // value of -2 the step is 18; the last character has no pair and steps 20.
    std::int64_t k = 0;
    if (i + 1 < codes.size()) {
        const auto pair = g->kerning.find(codes[i + 1]);
        if (pair != g->kerning.end())
            k = pair->second;
    }
    return g->xadvance + k;
}

float Font::getTextWidth(const std::string& text) const
{
    const std::vector<int> codes = codePoints(text);
    // Summed as integers and converted once, so float rounding does not build up character by
    // character.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
        total += advance(glyph(codes[i]), codes, i);
    return scale_ * static_cast<float>(total);
}

TextBounds Font::textBounds(const std::string& text) const
{
    const std::vector<int> codes = codePoints(text);
    TextBounds bounds;
    bool any = false;
    std::int64_t pen = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const Glyph* g = glyph(codes[i]);
        if (!g)
            continue;
        const std::int64_t at = pen;
        // The pen moves before the area test, so a space still shifts what follows it.
        pen += advance(g, codes, i);
        // A quad of no area (a space) covers nothing.
        if (g->width <= 0 || g->height <= 0)
            continue;
        const auto left = static_cast<float>(at + g->xoffset);
        const auto top = static_cast<float>(g->yoffset);
        const float right = left + static_cast<float>(g->width);
        const float bottom = top + static_cast<float>(g->height);
        // The first box replaces the zeroed default; merging with that default would pull the
        // point (0, 0) into every result.
        if (!any) {
            bounds = {left, top, right, bottom};
            any = true;
        } else {
            bounds = {std::min(bounds.left, left), std::min(bounds.top, top), std::max(bounds.right, right),
                      std::max(bounds.bottom, bottom)};
        }
    }
    return {bounds.left * scale_, bounds.top * scale_, bounds.right * scale_, bounds.bottom * scale_};
}

void Font::beginText() const
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    GLView::instance().setOrthoWindow();
    glLoadIdentity();
    TextureManager& textures = TextureManager::instance();
    textures.resetTextureUnits();
    textures.bindTexture(textureName_, GL_TEXTURE0);
}

void Font::endText() const
{
    glDepthMask(GL_TRUE);
    GLView::instance().restorePerspective();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
}

void Font::emitQuads(float x, float y, const std::string& text, float s) const
{
    const std::vector<int> codes = codePoints(text);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const Glyph* g = glyph(codes[i]);
        if (!g)
            continue;
        const float left = x + s * static_cast<float>(g->xoffset);
        const float top = y + s * static_cast<float>(g->yoffset);
        const float right = left + s * static_cast<float>(g->width);
        const float bottom = top + s * static_cast<float>(g->height);
        // Corners run top left, top right, bottom right, bottom left, each texture coordinate
        // ahead of its vertex because glVertex2f takes the values current at that moment.
        glTexCoord2f(g->texLeft, g->texTop);
        glVertex2f(left, top);
        glTexCoord2f(g->texRight, g->texTop);
        glVertex2f(right, top);
        glTexCoord2f(g->texRight, g->texBottom);
        glVertex2f(right, bottom);
        glTexCoord2f(g->texLeft, g->texBottom);
        glVertex2f(left, bottom);
        x += static_cast<float>(advance(g, codes, i)) * s;
    }
}

void Font::drawText(float x, float y, const std::string& text, float size, int flags) const
{
    beginText();
    // Alignment uses the size at the font's own scale, without the size argument.
    if (flags & AlignRight)
        x -= getTextWidth(text);
    if (flags & AlignCenter)
        x -= getTextWidth(text) * 0.5f;
    // y grows downward, so subtracting lifts the text: a line height of 32 moves it up 32 for
    // AlignBottom and 16 for AlignMiddle.
    if (flags & AlignBottom)
        y -= getLineHeight();
    if (flags & AlignMiddle)
        y -= getLineHeight() * 0.5f;
    glBegin(GL_QUADS);
    emitQuads(x, y, text, scale_ * size);
    glEnd();
    endText();
}

void Font::drawTexts(const std::vector<TextRun>& runs, float size) const
{
    beginText();
    glBegin(GL_QUADS);
    for (const TextRun& run : runs) {
        // Vertices take the colour current when they are issued, so each run sets its own before
        // its quads.
        run.color.setColor();
        emitQuads(run.x, run.y, run.text, scale_ * size);
    }
    glEnd();
    endText();
}

} // namespace democore
