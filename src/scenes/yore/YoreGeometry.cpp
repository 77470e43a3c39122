/*
 * Builds the scene's shapes as plain vertex arrays and sends them to GL. The builders clear the
 * vector they are given before filling it, so a caller can reuse the same one each frame. Moon
 * arcs and the shore become bare positions, while puffs and stars become coloured vertices whose
 * alpha scaleAlpha can still change before one of the two draw overloads sends them. Only the draw
 * overloads need a GL context.
 */
#include "scenes/yore/YoreGeometry.h"

#include "core/math/CatmullRomCurve.h"
#include "core/math/MathUtils.h"
#include "scenes/yore/MoonParticle.h"
#include "scenes/yore/Star.h"

#include <GL/glew.h>

#include <cmath>
#include <cstddef>

namespace democore {

using demomath::Vector3;

namespace {

Vector3 onCircle(float turn)
{
    return Vector3(std::sin(demomath::TWO_PI * turn), std::cos(demomath::TWO_PI * turn), 0.0f);
}

} // namespace

// The position overload of draw hands GL a pointer to the first x and steps by sizeof(Vector3),
// reading three floats each time.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "positions are sent to GL as packed floats");

void YoreGeometry::outerArc(float startTurn, float endTurn, float size, std::vector<Vector3>& out)
{
    out.clear();
    int count = 0;
    // The count ends the loop when u grows so large that adding 0.01 no longer changes it. The
    // limit of 1000 vertices equals about ten full turns.
    for (float u = startTurn; u < endTurn && count < MaxArcVertices; u += ArcStep, ++count)
        out.push_back(onCircle(u) * size);
}

void YoreGeometry::innerArc(float startTurn, float endTurn, float size, std::vector<Vector3>& out)
{
    out.clear();
    const Vector3 p = onCircle(startTurn) * size;
    const Vector3 q = onCircle(endTurn) * size;
    const Vector3 centre = (p + q) * 0.5f;
    // With turns 0.1 and 0.4 and size 1, p.y is about 0.81 and q.y about -0.81, so radius is about
    // -0.81. Then v = 0.5 lands at p's height, v = 1 at q's, and v = 0.75 lies on the +x side of
    // the centre.
    const float radius = (q.y - p.y) * 0.5f; // signed: its sign picks the side the arc bulges to
    for (float v = 0.5f; v < 1.0f; v += ArcStep)
        out.push_back(centre + onCircle(v) * radius);
}

void YoreGeometry::shoreStrip(const demomath::CatmullRomCurve& shore, std::vector<Vector3>& out)
{
    out.clear();
    if (shore.getCount() < 4)
        return;
    for (float t = 0.0f; t < 1.0f; t += ShoreStep)
        out.push_back(shore.getValue(t));
}

void YoreGeometry::puffQuads(const std::vector<MoonParticle>& puffs, const Vector3& right, const Vector3& up,
                             std::vector<Vertex>& out)
{
    out.clear();
    out.reserve(puffs.size() * 4);
    for (const MoonParticle& puff : puffs) {
        const float w = puff.swell();
        const float h = w * puff.size;
        const Vector3 r = right * h;
        const Vector3 u = up * h;
        const float a = puff.alpha * w;
        // The corners go round the edge of the quad, the order GL_QUADS expects; a triangle strip
        // would need the last two swapped.
        out.push_back({puff.position - r - u, 1.0f, 1.0f, 1.0f, a, 0.0f, 0.0f});
        out.push_back({puff.position + r - u, 1.0f, 1.0f, 1.0f, a, 1.0f, 0.0f});
        out.push_back({puff.position + r + u, 1.0f, 1.0f, 1.0f, a, 1.0f, 1.0f});
        out.push_back({puff.position - r + u, 1.0f, 1.0f, 1.0f, a, 0.0f, 1.0f});
    }
}

void YoreGeometry::starPoints(const std::vector<Star>& stars, std::vector<Vertex>& out)
{
    out.clear();
    for (const Star& star : stars) {
        const float a = star.visibleAlpha();
        // Stars that have not begun to fade in are left out, so an index in out does not match one
        // in stars.
        if (a > 0.0f)
            out.push_back({star.position, star.color.r, star.color.g, star.color.b, a, 0.0f, 0.0f});
    }
}

void YoreGeometry::scaleAlpha(std::vector<Vertex>& vertices, float gain)
{
    // Works in place, so repeated calls multiply: a gain of 0.5 applied twice leaves a quarter.
    // Refill the array before scaling it for another frame.
    for (Vertex& vertex : vertices)
        vertex.a *= gain;
}

void YoreGeometry::draw(unsigned int mode, const std::vector<Vector3>& positions)
{
    // Taking positions[0] of an empty vector would be undefined.
    if (positions.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    // This is an address in client memory, so no buffer may be bound to GL_ARRAY_BUFFER; GL would
    // read the address as an offset into that buffer.
    glVertexPointer(3, GL_FLOAT, sizeof(Vector3), &positions[0].x);
    glDrawArrays(mode, 0, static_cast<GLsizei>(positions.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void YoreGeometry::draw(unsigned int mode, const std::vector<Vertex>& vertices, bool textured)
{
    if (vertices.empty())
        return;
    // Position, colour and texture coordinates are interleaved, so all three pointers share the
    // stride of a whole Vertex and differ only in the field they start at.
    const GLsizei stride = sizeof(Vertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &vertices[0].position.x);
    glColorPointer(4, GL_FLOAT, stride, &vertices[0].r);
    if (textured) {
        // Texture coordinate arrays belong to the active client texture unit; choosing unit 0
        // first makes the enable, the pointer and the later disable act on the same one.
        glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, &vertices[0].u);
    }
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    if (textured)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace democore
