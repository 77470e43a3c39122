// Primitives: immediate-mode shapes for debugging and sketching scenes.
#include "render/Primitives.h"

#include "window/GLView.h"
#include "core/math/MathUtils.h"
#include "core/math/Matrix3.h"
#include "resources/TextureManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace democore {

using demomath::Vector3;

namespace {

void vertex(const Vector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}

// Draws the two horizontal squares as closed loops, then the four uprights that join them: 4 + 4 +
// 4 gives the 12 edges with none drawn twice.
void wireCube(const Vector3& c, float h)
{
    const auto corner = [&](float x, float y, float z) { vertex(Vector3(c.x + x, c.y + y, c.z + z)); };
    for (const float y : {-h, h}) {
        glBegin(GL_LINE_LOOP);
        corner(-h, y, -h);
        corner(h, y, -h);
        corner(h, y, h);
        corner(-h, y, h);
        glEnd();
    }
    glBegin(GL_LINES);
    // Each pair is the x and z of one upright, which runs from y = -h to y = h.
    for (const auto& [x, z] : std::array<std::pair<float, float>, 4>{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}}) {
        corner(x, -h, z);
        corner(x, h, z);
    }
    glEnd();
}

// Face corners as signs of the half size, counter-clockwise seen from outside.
struct Face {
    Vector3 normal;
    std::array<Vector3, 4> corners;
};

// Built on the first call and shared afterwards, so the reference stays valid for the whole run.
// The order of the faces is the order solidCube draws them in.
const std::array<Face, 6>& cubeFaces()
{
    static const std::array<Face, 6> faces = {{
        {{0, 1, 0}, {{{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}}},         // top
        {{0, -1, 0}, {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}},    // bottom
        {{0, 0, -1}, {{{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}}},    // back
        {{0, 0, 1}, {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}}},         // front
        {{1, 0, 0}, {{{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}}},         // right
        {{-1, 0, 0}, {{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}}},    // left
    }};
    return faces;
}

// Walks the six faces and emits four vertices for each. Colour, normal and texture coordinate are
// current GL state that glVertex picks up, so each has to be set before the vertex it belongs to.
void solidCube(const Vector3& c, const demomath::Color3& color, float h, bool textured, bool cornerNormals)
{
    // Matched to the corner order in cubeFaces: on the front face corner 0 at (-1, -1, 1) gets (0,
    // 0) and corner 2 at (1, 1, 1) gets (1, 1).
    static const float texCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float root3 = std::sqrt(3.0f);
    color.setColor();
    glBegin(GL_QUADS);
    for (const Face& face : cubeFaces()) {
        // One call per face is enough, as GL keeps the current normal for the four vertices that
        // follow.
        if (!cornerNormals)
            glNormal3f(face.normal.x, face.normal.y, face.normal.z);
        for (int i = 0; i < 4; ++i) {
            const Vector3& s = face.corners[static_cast<std::size_t>(i)];
            if (cornerNormals)
                glNormal3f(s.x * root3, s.y * root3, s.z * root3);
            if (textured)
                glMultiTexCoord2f(GL_TEXTURE0, texCoords[i][0], texCoords[i][1]);
            // The corner signs are scaled by the half size and moved to the centre: sign (1, -1,
            // 1) with h = 2 lands at c + (2, -2, 2).
            vertex(c + s * h);
        }
    }
    glEnd();
}

// Point j of meridian circle k.
Vector3 spherePoint(float radius, int segments, int meridians, int j, int k)
{
    demomath::Matrix3 turn;
    turn.makeRotation(0.0f, demomath::PI * static_cast<float>(k) / static_cast<float>(meridians), 0.0f);
    const float a = 2.0f * demomath::PI * static_cast<float>(j) / static_cast<float>(segments);
    return Vector3(std::sin(a), std::cos(a), 0.0f) * turn * radius;
}

void solidSphere(const Vector3& c, float radius, int segments, int meridians)
{
    // With segments at 0 the inner loop would still run for j = 0 and divide zero by zero.
    if (segments <= 0 || meridians <= 0)
        return;
    // Every circle goes all the way round, so half a turn of them covers the sphere. The last
    // strip uses k + 1 = meridians, a turn of pi, which lies on circle 0 again and closes the
    // surface.
    for (int k = 0; k < meridians; ++k) {
        glBegin(GL_TRIANGLE_STRIP);
        // j runs up to and including segments, so the first pair of points is repeated to close
        // the strip: 16 segments give 34 vertices.
        for (int j = 0; j <= segments; ++j) {
            vertex(c + spherePoint(radius, segments, meridians, j, k));
            vertex(c + spherePoint(radius, segments, meridians, j, k + 1));
        }
        glEnd();
    }
}

} // namespace

void drawTextureCentered(const std::string& name, float x, float y, float size, bool heightOnly)
{
    TextureManager& textures = TextureManager::instance();
    const Image& image = textures.getImage(name);
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    // The side of the image that size refers to. A 512 x 256 image with size 0.5 and an aspect
    // ratio of 1.6 gives d = 512, halfWidth 0.25 and halfHeight 0.2; with heightOnly d is 256 and
    // both double, to 0.5 and 0.4.
    const float d = heightOnly ? h : std::max(w, h);
    // Has to come before the divisions by d, and leaves before any GL state has been changed.
    if (w <= 0.0f || h <= 0.0f)
        return; // getImage has logged the missing name
    const GLView& view = GLView::instance();
    const float halfWidth = size * (w / d) / 2.0f;
    const float halfHeight = view.aspectRatio() * size * (h / d) / 2.0f;

    view.setOrtho(1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    textures.bindTexture(name, GL_TEXTURE0);
    // An image can be present without a texture. Only the quad is skipped then, so that the
    // projection and depth writes below are still put back.
    if (textures.hasTexture(name)) {
        glBegin(GL_QUADS);
        // t is 1 at the smaller y and 0 at the larger, which puts the first uploaded texel row
        // along the edge with the larger y.
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(x - halfWidth, y - halfHeight);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(x + halfWidth, y - halfHeight);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(x + halfWidth, y + halfHeight);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(x - halfWidth, y + halfHeight);
        glEnd();
    }
    view.restorePerspective();
    glDepthMask(GL_TRUE);
}

// Only x and y of position are used; glVertex2f puts the quad at z = 0. The caller binds the
// texture and enables texturing beforehand.
void drawTexturedRect(const Vector3& position, float width, float height)
{
    const float x = position.x;
    const float y = position.y;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + width, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + width, y + height);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y + height);
    glEnd();
}

void drawWireCube(float halfSize)
{
    wireCube(Vector3(), halfSize);
}

void drawWireCube(const Vector3& center, float halfSize)
{
    wireCube(center, halfSize);
}

void drawCube(const demomath::Color3& color, float halfSize, bool textured, bool cornerNormals)
{
    solidCube(Vector3(), color, halfSize, textured, cornerNormals);
}

void drawCube(const Vector3& center, const demomath::Color3& color, float halfSize, bool textured, bool cornerNormals)
{
    solidCube(center, color, halfSize, textured, cornerNormals);
}

void drawWireSphere(float radius, int segments, int meridians)
{
    if (segments <= 0 || meridians <= 0)
        return;
    for (int k = 0; k < meridians; ++k) {
        glBegin(GL_LINE_LOOP);
        // Stops before segments, unlike solidSphere, because GL_LINE_LOOP joins the last point to
        // the first by itself.
        for (int j = 0; j < segments; ++j)
            vertex(spherePoint(radius, segments, meridians, j, k));
        glEnd();
    }
}

void drawSphere(float radius, int segments, int meridians)
{
    solidSphere(Vector3(), radius, segments, meridians);
}

void drawSphere(const Vector3& center, float radius, int segments, int meridians)
{
    solidSphere(center, radius, segments, meridians);
}

// Steps from one dash start to the next and leaves the rest of the line blank. Length 10 with
// period 3 and dashFraction 0.5 gives three dashes, 0 to 1.5, 3 to 4.5 and 6 to 7.5. When both
// ends coincide the length is 0 and nothing is drawn.
void drawDashedLine(const Vector3& from, const Vector3& to, float period, float dashFraction)
{
    // Written as a negation so that a NaN period is turned away as well.
    if (!(period > 0.0f))
        return; // no whole period fits, and a zero period would never end
    Vector3 dir = to - from;
    // Read before dir is normalised, since the distance is lost after that.
    const float length = dir.length();
    dir = dir.normalize();
    const int dashes = static_cast<int>(std::floor(length / period));
    Vector3 p = from;
    glBegin(GL_LINES);
    for (int i = 0; i < dashes; ++i) {
        vertex(p);
        vertex(p + dir * (period * dashFraction));
        p += dir * period;
    }
    glEnd();
}

// Computes all the grid points first, then draws three lines from each inner point to its next
// neighbours. A 4 x 4 x 4 grid has 8 inner points and so 24 lines; a count below 3 on any axis
// draws nothing.
void drawLattice(float sizeX, float sizeY, float sizeZ, int countX, int countY, int countZ, const Vector3& center)
{
    if (countX <= 0 || countY <= 0 || countZ <= 0)
        return;
    const auto index = [&](int i, int j, int k) {
        // x varies fastest, then y, then z: in a 4 x 3 x 2 grid point (1, 2, 1) is 1 + 4 * (2 + 3
        // * 1) = 21.
        return static_cast<std::size_t>(i + countX * (j + countY * k));
    };
    std::vector<Vector3> points(static_cast<std::size_t>(countX) * static_cast<std::size_t>(countY) *
                                static_cast<std::size_t>(countZ));
    // Index 0 sits at -size and each step adds 2 * size / count: with sizeX = 1 and countX = 4 the
    // x offsets are -1, -0.5, 0 and 0.5.
    for (int k = 0; k < countZ; ++k)
        for (int j = 0; j < countY; ++j)
            for (int i = 0; i < countX; ++i)
                points[index(i, j, k)] =
                    center + Vector3(sizeX * (2.0f * static_cast<float>(i) / static_cast<float>(countX) - 1.0f),
                                     sizeY * (2.0f * static_cast<float>(j) / static_cast<float>(countY) - 1.0f),
                                     sizeZ * (2.0f * static_cast<float>(k) / static_cast<float>(countZ) - 1.0f));

    glBegin(GL_LINES);
    // Ending at count - 2 keeps the + 1 neighbours inside the array. With a count of 4 the lines
    // start at 1 and 2 and reach 3, while points with index 0 are never an end.
    for (int k = 1; k <= countZ - 2; ++k)
        for (int j = 1; j <= countY - 2; ++j)
            for (int i = 1; i <= countX - 2; ++i) {
                const Vector3& p = points[index(i, j, k)];
                for (const std::size_t next : {index(i + 1, j, k), index(i, j + 1, k), index(i, j, k + 1)}) {
                    vertex(p);
                    vertex(points[next]);
                }
            }
    glEnd();
}

} // namespace democore
