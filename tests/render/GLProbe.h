// Helpers for the drawing tests: GL state read-back, pixels of the window and of textures, images
// of one colour, and the vertices a draw call produces (captured with GL feedback mode).
#pragma once

#include "window/GLView.h"
#include "resources/Image.h"
#include "resources/TextureManager.h"

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace probe {

inline bool enabled(GLenum cap)
{
    return glIsEnabled(cap) == GL_TRUE;
}

inline GLint integer(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

inline bool depthWrites()
{
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return mask == GL_TRUE;
}

inline std::array<GLint, 4> viewport()
{
    std::array<GLint, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

inline std::array<GLfloat, 4> currentColor()
{
    std::array<GLfloat, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

inline std::array<GLfloat, 16> matrix(GLenum which)
{
    std::array<GLfloat, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

// The projection the view's perspective gives (the current matrices are kept).
inline std::array<GLfloat, 16> perspective()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    democore::GLView::instance().applyPerspective();
    const auto m = matrix(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return m;
}

// 2D texturing is off on all eight units and unit 0 is active.
inline bool unitsReset()
{
    const GLint active = integer(GL_ACTIVE_TEXTURE);
    bool anyOn = false;
    for (int u = 0; u < 8; ++u) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        anyOn = anyOn || enabled(GL_TEXTURE_2D);
    }
    glActiveTexture(static_cast<GLenum>(active));
    return !anyOn && active == GL_TEXTURE0;
}

inline GLuint boundOn(int unit)
{
    const GLint active = integer(GL_ACTIVE_TEXTURE);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    const auto name = static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D));
    glActiveTexture(static_cast<GLenum>(active));
    return name;
}

inline GLuint glNameOf(const std::string& name)
{
    const democore::Texture* t = democore::TextureManager::instance().getTexture(name);
    return t ? t->glName() : 0u;
}

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Row 0 is the bottom row (GL order).
    const std::uint8_t* at(int x, int y) const
    {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u];
    }
    int red(int x, int y) const { return at(x, y)[0]; }
};

inline Pixels window()
{
    const auto& view = democore::GLView::instance();
    Pixels p{view.width(), view.height(), {}};
    p.rgba.resize(static_cast<std::size_t>(p.width * p.height * 4));
    glFinish();
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}

// Level 0 of a named texture.
inline Pixels texture(const std::string& name)
{
    const democore::Image& image = democore::TextureManager::instance().getImage(name);
    Pixels p{image.width, image.height, {}};
    p.rgba.resize(static_cast<std::size_t>(p.width * p.height * 4));
    const GLint active = integer(GL_ACTIVE_TEXTURE);
    const GLint previous = integer(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, glNameOf(name));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    glActiveTexture(static_cast<GLenum>(active));
    return p;
}

inline democore::Image solidImage(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < size * size; ++i)
        pixels.insert(pixels.end(), {r, g, b, a});
    return democore::Image(size, size, std::move(pixels));
}

// One vertex as feedback mode reports it: window position, colour, unit-0 texture coordinate.
struct Vertex {
    float x, y, z, w;
    float r, g, b, a;
    float s, t, p, q;
};

struct Primitive {
    GLenum kind; // GL_POLYGON_TOKEN, GL_LINE_TOKEN (line resets included) or GL_POINT_TOKEN
    std::vector<Vertex> vertices;
};

// Runs draw in feedback mode and returns what reached the rasteriser.
inline std::vector<Primitive> capture(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    std::vector<Primitive> out;
    const auto vertexAt = [&](GLint& i) {
        Vertex v{};
        std::copy(buffer.begin() + i, buffer.begin() + i + 12, &v.x);
        i += 12;
        return v;
    };
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLenum>(buffer[static_cast<std::size_t>(i++)]);
        Primitive prim{token, {}};
        int n = 0;
        switch (token) {
        case GL_POLYGON_TOKEN: n = static_cast<int>(buffer[static_cast<std::size_t>(i++)]); break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN: prim.kind = GL_LINE_TOKEN; n = 2; break;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN: n = 1; break;
        default: i += 1; continue; // pass-through markers carry one value
        }
        for (int k = 0; k < n; ++k)
            prim.vertices.push_back(vertexAt(i));
        out.push_back(std::move(prim));
    }
    return out;
}

// The vertex at window position (x, y) (unit-square coordinates scaled by the view), if any.
inline const Vertex* vertexNear(const std::vector<Primitive>& prims, float x, float y, float tolerance = 0.5f)
{
    const auto& view = democore::GLView::instance();
    for (const auto& prim : prims)
        for (const auto& v : prim.vertices)
            if (std::abs(v.x - x * static_cast<float>(view.width())) <= tolerance &&
                std::abs(v.y - y * static_cast<float>(view.height())) <= tolerance)
                return &v;
    return nullptr;
}

inline int countOf(const std::vector<Primitive>& prims, GLenum kind)
{
    int n = 0;
    for (const auto& prim : prims)
        n += prim.kind == kind ? 1 : 0;
    return n;
}

} // namespace probe
