// The primitive library, the ground grid and the cube-map renderer on a real GL context: what
// they send down the pipeline (feedback mode) and the GL objects and state they leave.
#include "render/CubeMapRenderer.h"
#include "render/GroundGrid.h"
#include "core/math/MathUtils.h"
#include "render/Primitives.h"

#include "support/GLRenderTest.h"
#include "support/LogCapture.h"
#include "GLProbe.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace democore;
using demomath::Vector3;

namespace {

// Runs the drawing code inside a feedback capture and checks the primitives that come back, so
// geometry is judged by its vertices and not by pixels. A case sets up its matrices first, then
// captures, and where it needs positions in space it maps the window coordinates back with
// eyePoint, which must get the same extent as the box call before it. The grid and cube-map cases
// also read back textures, matrices and enable flags to see what state the calls leave. The window
// size is the divisor in the mapping, so it has to match the viewport in use during the capture.
constexpr int windowWidth = 320;
constexpr int windowHeight = 240;

class PrimitivesTest : public GLRenderTest<windowWidth, windowHeight> {
protected:
    void addImages() override
    {
        // The cube-map capture case copies a face into this image, and its cube is created with
        // the same edge of 32.
        textures.addImage("face0", createBlankImage(32, 32));
        textures.addImage("flat.png", probe::solidImage(32, 255, 255, 255));
    }
    void prepare() override
    {
        // Lighting would replace the plain vertex colours in the feedback, and culled polygons
        // would not appear there at all. With texturing off at the start, the grid case can tell
        // that draw switched it on.
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
    }

    // An orthographic box of ±extent in all three axes; window z maps back to eye z.
    static void box(float extent)
    {
        // With near at -extent and far at +extent, eye z = +extent gets depth 0 and eye z =
        // -extent gets depth 1. The modelview matrix is left current and reset, so a glRotatef
        // after this call turns the scene from a clean start.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-extent, extent, -extent, extent, -extent, extent);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // A feedback vertex back in eye coordinates of box(extent).
    static Vector3 eyePoint(const probe::Vertex& v, float extent)
    {
        // For extent 4, window x 240 gives (240 / 320 * 2 - 1) * 4 = 2, and depth 0.25 gives
        // -(0.25 * 2 - 1) * 4 = 2; z changes sign because depth grows away from the viewer. The
        // result still contains any rotation applied after box.
        return Vector3((v.x / windowWidth * 2.0f - 1.0f) * extent, (v.y / windowHeight * 2.0f - 1.0f) * extent,
                       -(v.z * 2.0f - 1.0f) * extent);
    }
};

TEST_F(PrimitivesTest, DashedLineDrawsWholePeriods)
{
    struct Case {
        float period;
        int dashes;
    };
    // The line is 1 long: a period of 0.3 fits three times and the remaining 0.1 draws nothing,
    // 0.25 fits exactly four times, and 2.0 doesn't fit once. A zero or negative period must draw
    // nothing.
    for (const Case c : {Case{0.3f, 3}, Case{0.25f, 4}, Case{2.0f, 0}, Case{0.0f, 0}, Case{-1.0f, 0}}) {
        GLView::instance().setOrtho(1.0f, 1.0f);
        const auto prims = probe::capture([&] { drawDashedLine(Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0), c.period, 0.5f); });
        // Stops the test on a wrong count, because the loop below indexes prims by dash number.
        ASSERT_EQ(probe::countOf(prims, GL_LINE_TOKEN), c.dashes) << c.period;
        for (int i = 0; i < c.dashes; ++i) {
            const auto& dash = prims[static_cast<std::size_t>(i)].vertices;
            // A dash covers the first half of its period: with 0.3, dash 1 runs from 0.3 to 0.45.
            // Dividing by the window width is enough here, since the projection is one unit wide.
            EXPECT_NEAR(dash[0].x / windowWidth, c.period * static_cast<float>(i), 1e-4f);
            EXPECT_NEAR(dash[1].x / windowWidth, c.period * (static_cast<float>(i) + 0.5f), 1e-4f);
        }
    }
    GLView::instance().restorePerspective();
}

TEST_F(PrimitivesTest, WireCubeHasTwelveEdgesOnTheCube)
{
    for (const Vector3 center : {Vector3(0, 0, 0), Vector3(1, -0.5f, 0.25f)}) {
        box(4.0f);
        // Tilted, so that edges parallel to the view axis don't shrink to a single point while the
        // edges are counted.
        glRotatef(30.0f, 1, 0, 0);
        glRotatef(30.0f, 0, 1, 0);
        const auto prims = probe::capture([&] {
            // Only the first centre has x = 0, so it takes the overload without a centre and the
            // second takes the one with it.
            if (center.x == 0.0f)
                drawWireCube(0.5f);
            else
                drawWireCube(center, 0.5f);
        });
        EXPECT_EQ(probe::countOf(prims, GL_LINE_TOKEN), 12);
        // Undo the view to find every end point on a corner of the cube.
        box(4.0f);
        // Without the rotation, eye space equals the space the cube is drawn in, and subtracting
        // the centre leaves plain corner offsets.
        const auto straight = probe::capture([&] { drawWireCube(center, 0.5f); });
        for (const auto& line : straight)
            for (const auto& v : line.vertices) {
                const Vector3 p = eyePoint(v, 4.0f) - center;
                // The size argument is half an edge: around centre x = 1 the corners lie at 0.5
                // and 1.5.
                EXPECT_NEAR(std::abs(p.x), 0.5f, 1e-3f);
                EXPECT_NEAR(std::abs(p.y), 0.5f, 1e-3f);
                EXPECT_NEAR(std::abs(p.z), 0.5f, 1e-3f);
            }
    }
}

// Every face wound counter-clockwise from outside: culling back faces keeps exactly the half
// that faces the viewer.
TEST_F(PrimitivesTest, CubeFacesFaceOutwards)
{
    // Draws the same tilted cube with culling on or off, so two calls differ in nothing but the
    // culling. Culling is switched off again at the end, which keeps the state prepare set up for
    // later captures.
    const auto polygons = [](bool cull, bool cornerNormals) {
        box(4.0f);
        // Both turns are needed: seen straight on, four of the six faces would be edge-on and have
        // no area, and the front half could not be counted.
        glRotatef(30.0f, 1, 0, 0);
        glRotatef(40.0f, 0, 1, 0);
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        const auto prims = probe::capture([&] { drawCube(demomath::Color3(1, 1, 1), 1.0f, true, cornerNormals); });
        glDisable(GL_CULL_FACE);
        return prims;
    };
    for (const bool cornerNormals : {false, true}) {
        const auto all = polygons(false, cornerNormals);
        const auto front = polygons(true, cornerNormals);
        EXPECT_GT(probe::countOf(all, GL_POLYGON_TOKEN), 0);
        // From this angle three of six faces point at the viewer, so the ratio is two to one
        // however many polygons make up a face. A single face wound the wrong way would leave two
        // or four.
        EXPECT_EQ(probe::countOf(front, GL_POLYGON_TOKEN) * 2, probe::countOf(all, GL_POLYGON_TOKEN));
        for (const auto& prim : all)
            for (const auto& v : prim.vertices) {
                // Exact comparison is fine, as 0 and 1 are stored without rounding and the cube
                // lies wholly inside the box, so no clipping creates vertices in between.
                EXPECT_TRUE(v.s == 0.0f || v.s == 1.0f);
                EXPECT_TRUE(v.t == 0.0f || v.t == 1.0f);
            }
    }
}

TEST_F(PrimitivesTest, SpheresLieOnTheirRadius)
{
    struct Case {
        int segments, meridians;
    };
    for (const Case c : {Case{8, 4}, Case{12, 6}}) {
        box(4.0f);
        const auto wire = probe::capture([&] { drawWireSphere(1.5f, c.segments, c.meridians); });
        // One line per segment on each meridian: 8 * 4 = 32 for the first case and 12 * 6 = 72 for
        // the second.
        EXPECT_EQ(probe::countOf(wire, GL_LINE_TOKEN), c.segments * c.meridians);
        for (const auto& line : wire)
            for (const auto& v : line.vertices)
                EXPECT_NEAR(eyePoint(v, 4.0f).length(), 1.5f, 2e-3f);

        // Off the origin on all three axes, so a centre that was ignored or applied to the wrong
        // axis would show up in the distances below.
        const Vector3 center(0.5f, 0.25f, -0.5f);
        const auto solid = probe::capture([&] { drawSphere(center, 1.5f, c.segments, c.meridians); });
        EXPECT_GT(probe::countOf(solid, GL_POLYGON_TOKEN), 0);
        for (const auto& tri : solid)
            for (const auto& v : tri.vertices)
                EXPECT_NEAR((eyePoint(v, 4.0f) - center).length(), 1.5f, 2e-3f);
    }
    box(4.0f);
    // A zero count in either argument must give an empty capture, not a division by zero or a
    // stray point.
    EXPECT_TRUE(probe::capture([] { drawWireSphere(1.0f, 0, 4); }).empty());
    EXPECT_TRUE(probe::capture([] { drawSphere(1.0f, 8, 0); }).empty());
}

TEST_F(PrimitivesTest, LatticeJoinsInnerPointsToTheirNextNeighbours)
{
    struct Case {
        int cx, cy, cz;
        int lines;
    };
    // Each inner point sends one line along each axis, which makes 3 * (cx - 2) * (cy - 2) * (cz -
    // 2) lines: 3 * 2 * 2 * 2 = 24 for the first case and 3 * 3 * 1 * 2 = 18 for the second. A
    // count of 2 leaves no inner points, and zero counts must draw nothing as well.
    for (const Case c : {Case{4, 4, 4, 24}, Case{5, 3, 4, 3 * 1 * 2 * 3}, Case{2, 5, 5, 0}, Case{0, 0, 0, 0}}) {
        box(4.0f);
        glRotatef(20.0f, 1, 0, 0);
        glRotatef(20.0f, 0, 1, 0);
        const auto prims = probe::capture([&] { drawLattice(1.0f, 1.0f, 1.0f, c.cx, c.cy, c.cz, Vector3()); });
        EXPECT_EQ(probe::countOf(prims, GL_LINE_TOKEN), c.lines) << c.cx << c.cy << c.cz;
    }
    // The first line starts at the inner point (1, 1, 1) and goes one step along x.
    box(4.0f);
    const Vector3 center(0.5f, 0, 0);
    const auto prims = probe::capture([&] { drawLattice(2.0f, 1.0f, 1.0f, 4, 4, 4, center); });
    ASSERT_FALSE(prims.empty());
    const Vector3 from = eyePoint(prims[0].vertices[0], 4.0f);
    const Vector3 to = eyePoint(prims[0].vertices[1], 4.0f);
    // Point i of n sits at size * (2i / n - 1) from the centre, so the size is half the width.
    // Here point 1 has x = 0.5 + 2 * (0.5 - 1) = -0.5, and point 2, the end of the line, has x =
    // 0.5 + 2 * 0 = 0.5.
    EXPECT_NEAR(from.x, 0.5f + 2.0f * (2.0f / 4.0f - 1.0f), 1e-3f);
    EXPECT_NEAR(from.y, -0.5f, 1e-3f);
    EXPECT_NEAR(from.z, -0.5f, 1e-3f);
    EXPECT_NEAR(to.x, 0.5f, 1e-3f);
}

TEST_F(PrimitivesTest, TexturedRectCorners)
{
    GLView::instance().setOrtho(1.0f, 1.0f);
    const auto prims = probe::capture([] { drawTexturedRect(Vector3(0.25f, 0.5f, 0), 0.5f, 0.25f); });
    struct Corner {
        float x, y, s, t;
    };
    // The position is a corner, not the middle: x runs from 0.25 to 0.25 + 0.5. The t coordinate
    // runs against y, being 1 at y = 0.5 and 0 at y = 0.75.
    for (const Corner c : {Corner{0.25f, 0.5f, 0, 1}, Corner{0.75f, 0.5f, 1, 1}, Corner{0.75f, 0.75f, 1, 0},
                           Corner{0.25f, 0.75f, 0, 0}}) {
        const probe::Vertex* v = probe::vertexNear(prims, c.x, c.y);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->s, c.s);
        EXPECT_EQ(v->t, c.t);
    }
    GLView::instance().restorePerspective();
}

TEST_F(PrimitivesTest, GroundGridBuild)
{
    GroundGrid grid;
    // The heights are random, so the seed is fixed here and set again before the expected values
    // are drawn.
    demomath::srand(7);
    grid.build(4, 4, 1.5f, 10.0f, -1.0f, 3.0f, 0.0f, 0.5f);
    ASSERT_EQ(grid.vertexCount(), 16);
    ASSERT_EQ(grid.vertices().size(), 16u);
    EXPECT_FALSE(grid.overlay());

    // Replays the sequence build consumed. The loops must keep the same nesting and make one
    // randRange call per vertex, or the expected heights no longer line up.
    demomath::srand(7);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const auto& v = grid.vertices()[static_cast<std::size_t>(c + 4 * r)];
            // Divided by the column count and not by the count minus one, so a stops at 0.75: the
            // x positions are -5, -2.5, 0 and 2.5, and vertex 2 falls exactly on the centre.
            const float a = static_cast<float>(c) / 4.0f;
            const float w = static_cast<float>(r) / 4.0f;
            EXPECT_FLOAT_EQ(v.position.x, 10.0f * (a - 0.5f));
            EXPECT_FLOAT_EQ(v.position.y, demomath::randRange(0.0f, 0.5f) - 1.0f); // one draw each, rows outermost
            EXPECT_FLOAT_EQ(v.position.z, 10.0f * (w - 0.5f));
            EXPECT_EQ(v.normal.y, 1.0f);
            EXPECT_FLOAT_EQ(v.u, 3.0f * a);
            EXPECT_FLOAT_EQ(v.v, 3.0f * w);
            // Shaded from 1 in the middle to 0 at and beyond the rim, never NaN.
            EXPECT_FALSE(std::isnan(v.color.r));
            // Corners lie farther out than the rim, where a falling shade would go below 0, and a
            // negative base raised to 1.5 is NaN. The shade has to be clamped before the power is
            // taken.
            EXPECT_GE(v.color.r, 0.0f);
            EXPECT_LE(v.color.r, 1.0f);
        }
    EXPECT_FLOAT_EQ(grid.vertices()[2 + 4 * 2].color.r, 1.0f);                          // centre
    EXPECT_FLOAT_EQ(grid.vertices()[0].color.r, 0.0f);                                  // corner
    // This vertex is 0.25 from the centre, halfway to the rim at 0.5, so the shade before the
    // power is 0.5 and the colour about 0.354.
    EXPECT_FLOAT_EQ(grid.vertices()[1 + 4 * 2].color.g, std::pow(0.5f, 1.5f));         // a = 0.25, w = 0.5
}

TEST_F(PrimitivesTest, GroundGridDraw)
{
    GroundGrid grid;
    demomath::srand(1);
    grid.build(5, 3, 2.0f, 2.0f, 0.0f, 1.0f, 0.0f, 0.01f);
    textures.bindTexture("flat.png", GL_TEXTURE0);
    // Set to values draw doesn't use, so that reading back GL_REPEAT and GL_LINEAR later proves
    // draw set them itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    const auto seen = [&] {
        box(2.0f);
        glRotatef(90.0f, 1, 0, 0); // look down on the grid
        return probe::capture([&] { grid.draw(0.5f); });
    };
    // For 5 columns and 3 rows a strip has 10 vertices and gives 8 triangles; two strips make 16.
    const int triangles = 2 * (2 * 5 - 2); // rows − 1 strips of 2·columns vertices
    auto prims = seen();
    EXPECT_EQ(probe::countOf(prims, GL_POLYGON_TOKEN), triangles);
    GLint wrap = 0, filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(filter, GL_LINEAR);
    // The centre vertex (c = 2 of 5, r = 1 of 3) is not exactly central; its colour is its
    // shade times the brightness.
    const auto& middle = grid.vertices()[2 + 5 * 1];
    // The texture coordinates, u = 0.4 and v = 1/3, single out the vertex; its red must then be
    // half the stored value, as draw was given a brightness of 0.5.
    bool found = false;
    for (const auto& prim : prims)
        for (const auto& v : prim.vertices)
            if (std::abs(v.r - middle.color.r * 0.5f) < 1e-3f && std::abs(v.s - middle.u) < 1e-6f &&
                std::abs(v.t - middle.v) < 1e-6f)
                found = true;
    EXPECT_TRUE(found);
    EXPECT_TRUE(probe::enabled(GL_TEXTURE_2D));

    grid.setOverlay(true);
    // Enabled on purpose, so the check below shows that the overlay pass leaves blending off.
    glEnable(GL_BLEND);
    prims = seen();
    // The overlay sends the whole grid a second time, 32 polygons in all, and leaves texturing off
    // and the current colour opaque black. Code that draws afterwards has to set these again.
    EXPECT_EQ(probe::countOf(prims, GL_POLYGON_TOKEN), 2 * triangles);
    EXPECT_FALSE(probe::enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_EQ(probe::currentColor(), (std::array<GLfloat, 4>{0, 0, 0, 1}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PrimitivesTest, CubeMapCreation)
{
    CubeMapRenderer cube;
    EXPECT_FALSE(cube.created());
    cube.create(32);
    EXPECT_TRUE(cube.created());
    EXPECT_FALSE(cube.copyFaces());
    ASSERT_TRUE(glIsTexture(cube.getTexture()));
    // The level and parameter queries below read whichever cube map is bound.
    cube.bind();
    for (int face = 0; face < 6; ++face) {
        GLint width = 0, format = 0;
        // The six face targets are consecutive enum values, so adding the index reaches each face.
        const auto target = static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(width, 32);
        EXPECT_TRUE(format == 3 || format == GL_RGB) << format; // drivers echo the legacy count
    }
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    // Texture generation is context state, not part of the texture object, so these modes stay in
    // force for later drawing that enables generation.
    for (const GLenum coord : {GL_S, GL_T, GL_R}) {
        glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &value);
        EXPECT_EQ(value, GL_REFLECTION_MAP);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PrimitivesTest, CubeMapCaptureRestoresTheView)
{
    CubeMapRenderer cube;
    cube.create(32);
    // Face 0 is the only one captured below, and the image named for it is read back at the end.
    cube.setFaceTextures({"face0", "", "", "", "", ""});
    cube.setCopyFaces(true);

    GLView::instance().restorePerspective();
    // Moves the view away from its default, so that an endCapture which merely reset the matrices
    // would fail the comparison.
    glTranslatef(1.0f, 2.0f, 3.0f);
    const auto modelview = probe::matrix(GL_MODELVIEW_MATRIX);
    const auto projection = probe::matrix(GL_PROJECTION_MATRIX);

    cube.beginCapture();
    EXPECT_EQ(probe::viewport(), (std::array<GLint, 4>{0, 0, 32, 32}));
    EXPECT_EQ(probe::integer(GL_MATRIX_MODE), GL_MODELVIEW);
    // Lets GL build the expected projection on a pushed copy of the stack top, then pops it, so
    // the comparison after it sees what beginCapture loaded. A square 90 degree view is what lets
    // six faces cover all directions without gaps.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 1.0, 5000.0);
    const auto faceProjection = probe::matrix(GL_PROJECTION_MATRIX);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), faceProjection);

    cube.setupFace(4); // 180 degrees about x
    const auto m = probe::matrix(GL_MODELVIEW_MATRIX);
    EXPECT_NEAR(m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(m[5], -1.0f, 1e-6f);
    EXPECT_NEAR(m[10], -1.0f, 1e-6f);
    // Called right after face 4 without a reset in between, so setupFace must replace the previous
    // rotation, not add to it.
    cube.setupFace(0); // −90 about y, then 180 about z: looks along +x
    const auto m0 = probe::matrix(GL_MODELVIEW_MATRIX);
    // Matrices are stored by column, so element 2 is the eye z that world x contributes.
    EXPECT_NEAR(m0[2], -1.0f, 1e-6f); // world +x ends up along eye −z

    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Has to come before endCapture, while the capture viewport is still set and the red clear is
    // in the framebuffer.
    cube.captureFace(0);
    cube.endCapture();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(probe::viewport(), (std::array<GLint, 4>{0, 0, windowWidth, windowHeight}));
    EXPECT_EQ(probe::matrix(GL_MODELVIEW_MATRIX), modelview);
    EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), projection);

    std::vector<std::uint8_t> face(32 * 32 * 4);
    cube.bind();
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_RGBA, GL_UNSIGNED_BYTE, face.data());
    // Red at 255 with green at 0 tells the clear colour from both black and white.
    EXPECT_EQ(face[0], 255);
    EXPECT_EQ(face[1], 0);
    const auto copy = probe::texture("face0");
    EXPECT_EQ(copy.red(5, 5), 255);
}

} // namespace
