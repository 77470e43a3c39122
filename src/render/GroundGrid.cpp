// GroundGrid: building the shaded random-height grid and drawing it as strips.
#include "render/GroundGrid.h"

#include "core/math/MathUtils.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace democore {

// Fills the grid that draw later turns into strips; calling it again replaces the earlier
// vertices. Each vertex gets a flat position with a random height, a grey shade that falls off
// from the centre, an upward normal whatever its height, and texture coordinates.
void GroundGrid::build(int columns, int rows, float shadeExponent, float width, float baseHeight, float textureScale,
                       float heightMin, float heightMax)
{
    // A negative count would become a huge size in the cast below, so it is cut to zero. The loops
    // then do not run, and the divisions by rows_ and columns_ are never reached.
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    vertexCount_ = columns_ * rows_;
    vertices_.assign(static_cast<std::size_t>(vertexCount_), Vertex{});

    for (int r = 0; r < rows_; ++r) {
        const float w = static_cast<float>(r) / static_cast<float>(rows_);
        for (int c = 0; c < columns_; ++c) {
            // The fraction stays below 1: four columns at width 8 lie at x = -4, -2, 0 and 2.
            const float a = static_cast<float>(c) / static_cast<float>(columns_);
            Vertex& vertex = vertices_[static_cast<std::size_t>(c + columns_ * r)];
            vertex.position = demomath::Vector3(width * (a - 0.5f),
                                                demomath::randRange(heightMin, heightMax) + baseHeight,
                                                width * (w - 0.5f));
            // Outside the inscribed circle the base goes negative; a power of it would be NaN for
            // fractional exponents, so the rim and the corners beyond it stay black.
            const float base = (0.5f - std::sqrt((a - 0.5f) * (a - 0.5f) + (w - 0.5f) * (w - 0.5f))) * 2.0f;
            // At a = 0.25, w = 0.5 the base is 0.5, so an exponent of 2 gives a shade of 0.25; the
            // centre gives 1.
            const float s = std::pow(std::max(base, 0.0f), shadeExponent);
            vertex.color = demomath::Color3(s, s, s);
            vertex.normal = demomath::Vector3(0.0f, 1.0f, 0.0f);
            vertex.u = textureScale * a;
            vertex.v = textureScale * w;
        }
    }
}

// The sampling settings belong to the bound texture object, so they stay with it after the call.
void GroundGrid::draw(float brightness) const
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // Must match the row-by-row layout of build: with four columns, c = 1 and r = 2 is vertex 9.
    const auto at = [this](int c, int r) -> const Vertex& {
        return vertices_[static_cast<std::size_t>(c + columns_ * r)];
    };
    // Each strip joins a row to the next, so fewer than two rows draw nothing.
    for (int r = 0; r + 1 < rows_; ++r) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int c = 0; c < columns_; ++c) {
            for (const Vertex* v : {&at(c, r), &at(c, r + 1)}) {
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                v->color.setColorScaled(brightness);
                glNormal3f(v->normal.x, v->normal.y, v->normal.z);
                glTexCoord2f(v->u, v->v);
                glVertex3f(v->position.x, v->position.y, v->position.z);
            }
        }
        glEnd();
    }

    if (!overlay_)
        return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(0.0f, 0.0f, 0.0f);
    for (int r = 0; r + 1 < rows_; ++r) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int c = 0; c < columns_; ++c)
            for (const Vertex* v : {&at(c, r), &at(c, r + 1)})
                glVertex3f(v->position.x, v->position.y + 0.001f, v->position.z);
        glEnd();
    }
}

} // namespace democore
