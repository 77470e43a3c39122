#include "resources/Font.h"

#include "core/System.h"
#include "resources/TextureManager.h"

#include <GL/glew.h>

namespace democore {

namespace {

// Characters are looked up by their value as a signed byte.
int characterCode(char c)
{
    return static_cast<int>(static_cast<signed char>(c));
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

int Font::advance(const Glyph* g, const std::string& text, std::size_t i) const
{
    if (!g)
        return 0;
    int k = 0;
    if (i + 1 < text.size()) {
        const auto pair = g->kerning.find(characterCode(text[i + 1]));
        if (pair != g->kerning.end())
            k = pair->second;
    }
    return g->xadvance + k;
}

float Font::getTextWidth(const std::string& text) const
{
    int total = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        total += advance(glyph(characterCode(text[i])), text, i);
    return scale_ * static_cast<float>(total);
}

void Font::drawText(float x, float y, const std::string& text, float size, int flags) const
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    System::instance().setOrthoWindow();
    glLoadIdentity();
    TextureManager& textures = TextureManager::instance();
    textures.resetTextureUnits();
    textures.bindTexture(textureName_, GL_TEXTURE0);

    // Alignment uses the size at the font's own scale, without the size argument.
    if (flags & AlignRight)
        x -= getTextWidth(text);
    if (flags & AlignCenter)
        x -= getTextWidth(text) * 0.5f;
    if (flags & AlignBottom)
        y -= getLineHeight();
    if (flags & AlignMiddle)
        y -= getLineHeight() * 0.5f;

    const float s = scale_ * size;
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = glyph(characterCode(text[i]));
        if (!g)
            continue;
        const float left = x + s * static_cast<float>(g->xoffset);
        const float top = y + s * static_cast<float>(g->yoffset);
        const float right = left + s * static_cast<float>(g->width);
        const float bottom = top + s * static_cast<float>(g->height);
        glTexCoord2f(g->texLeft, g->texTop);
        glVertex2f(left, top);
        glTexCoord2f(g->texRight, g->texTop);
        glVertex2f(right, top);
        glTexCoord2f(g->texRight, g->texBottom);
        glVertex2f(right, bottom);
        glTexCoord2f(g->texLeft, g->texBottom);
        glVertex2f(left, bottom);
        x += static_cast<float>(advance(g, text, i)) * s;
    }
    glEnd();
    glDepthMask(GL_TRUE);
    System::instance().restorePerspective();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
}

} // namespace democore
