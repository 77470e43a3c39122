// The full-screen helpers and camera functions on a real GL context: the coordinates they send
// (captured in feedback mode), the pixels they leave, and the GL state before and after.
#include "render/DrawHelpers.h"

#include "core/math/MathUtils.h"
#include "render/Primitives.h"
#include "support/GLRenderTest.h"
#include "support/LogCapture.h"
#include "GLProbe.h"

#include <gtest/gtest.h>

#include <set>

using namespace democore;
using demomath::Vector3;

namespace {

// The expected sizes and sample points in the tests below are worked out for this window, so a
// change here means working them out again.
constexpr int windowWidth = 320; // 4:3
constexpr int windowHeight = 240;

// Starts from a known state, a blue window with blending off and the depth test and depth writes
// on, so that each test can show what a helper draws and which state it changes.
class DrawHelpersTest : public GLRenderTest<windowWidth, windowHeight> {
protected:
    void addImages() override
    {
        // Twice as wide as high, so a helper that ignored the image's shape would put the corners
        // elsewhere. It also serves as an image that cannot be rendered to.
        textures.addImage("wide.png", createBlankImage(256, 128));
        textures.addImage("red.png", probe::solidImage(64, 255, 0, 0));
        textures.addImage("target", createBlankImage(64, 64));
        // Plain white, so the brightness the noise adds depends on its alpha alone and not on the
        // image picked.
        for (const char* name : {"kohina1.png", "kohina2.png", "kohina3.png"})
            textures.addImage(name, probe::solidImage(32, 255, 255, 255));
    }
    void prepare() override
    {
        GLView::instance().restorePerspective();
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // Comes after glDepthMask, because glClear leaves the depth buffer alone while depth
        // writes are off.
        fillWindow(0.0f, 0.0f, 1.0f);
    }

    static void fillWindow(float r, float g, float b)
    {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Finds the captured vertex at a position and checks its texture coordinate. The assertion
    // returns from this helper before a null vertex is used, but the calling test goes on to its
    // next check.
    static void expectTexCoord(const std::vector<probe::Primitive>& prims, float x, float y, float s, float t)
    {
        const probe::Vertex* v = probe::vertexNear(prims, x, y);
        ASSERT_NE(v, nullptr) << "no vertex at " << x << "," << y;
        EXPECT_NEAR(v->s, s, 1e-5f) << "at " << x << "," << y;
        EXPECT_NEAR(v->t, t, 1e-5f) << "at " << x << "," << y;
    }
};

TEST_F(DrawHelpersTest, FullscreenQuadTextureCoordinates)
{
    struct Case {
        bool flipU, flipV;
        float offsetU, offsetV;
        // One corner is enough for each row, as the other three follow from it and the offsets.
        float s00, t00; // texture coordinate at the corner (0, 0)
    };
    const Case cases[] = {
        {false, false, 0.0f, 0.0f, 0.0f, 1.0f},
        {true, true, 0.5f, 0.0f, 1.5f, 0.0f},
        {true, false, 0.0f, 0.25f, 1.0f, 1.25f},
        {false, true, -0.5f, 0.5f, -0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipU << c.flipV << " " << c.offsetU << "," << c.offsetV);
        const auto prims = probe::capture([&] { drawFullscreenQuad(c.flipU, c.flipV, c.offsetU, c.offsetV); });
        // Taking the offset away leaves the plain edge coordinate, 0 or 1, and one minus that is
        // the opposite edge. In the second row 1.5 - 0.5 gives 1 at the left, so the right edge is
        // expected at 1 - 1 + 0.5 = 0.5.
        const float uL = c.s00 - c.offsetU;
        const float vB = c.t00 - c.offsetV;
        expectTexCoord(prims, 0, 0, c.s00, c.t00);
        expectTexCoord(prims, 1, 0, 1.0f - uL + c.offsetU, c.t00);
        expectTexCoord(prims, 1, 1, 1.0f - uL + c.offsetU, 1.0f - vB + c.offsetV);
        expectTexCoord(prims, 0, 1, c.s00, 1.0f - vB + c.offsetV);
    }
    // The fixture turned the depth test on, so finding it off shows that the helper leaves it
    // disabled for whatever is drawn next.
    EXPECT_FALSE(probe::enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(probe::depthWrites());
    EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), probe::perspective());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawHelpersTest, TextureFullscreenCoversTheFrameAndKeepsTheCallersState)
{
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Unlike the default white, so a colour set by the helper and not put back would show.
    glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
    const auto prims = probe::capture([] { drawTextureFullscreen("red.png"); });
    // Here the texture coordinate equals the position, so t is 0 at the bottom, while an unflipped
    // drawFullscreenQuad has t = 1 there.
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        expectTexCoord(prims, x, y, x, y);
    EXPECT_TRUE(probe::enabled(GL_BLEND));
    EXPECT_TRUE(probe::enabled(GL_DEPTH_TEST));
    EXPECT_EQ(probe::currentColor(), (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 0.5f}));
    EXPECT_EQ(probe::boundOn(0), probe::glNameOf("red.png"));
    EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), probe::perspective());

    // Created after the successful draw, so the exact comparison sees only what the missing image
    // logs.
    LogCapture log;
    EXPECT_TRUE(probe::capture([] { drawTextureFullscreen("nope.png"); }).empty());
    EXPECT_EQ(log.messages(), std::vector<std::string>{"trying to bind texture nope.png that does not exist!"});
}

TEST_F(DrawHelpersTest, TextureCenteredSpansTheImageShape)
{
    struct Case {
        bool heightOnly;
        // Half sizes as fractions of the window. In both rows the size 0.5 comes to 160 pixels,
        // half the window's width: first as the image's width, making it 80 high (80 / 240 = 1/3,
        // half of it 1/6), then as its height, making it 320 wide.
        float halfWidth, halfHeight;
    };
    // 256 x 128 at size 0.5 on a 4:3 view.
    for (const Case c : {Case{false, 0.25f, 1.0f / 6.0f}, Case{true, 0.5f, 1.0f / 3.0f}}) {
        SCOPED_TRACE(c.heightOnly);
        // Set again for each row, since the helper leaves the depth test off and the check after
        // it would otherwise prove nothing.
        glEnable(GL_DEPTH_TEST);
        const auto prims = probe::capture([&] { drawTextureCentered("wide.png", 0.5f, 0.5f, 0.5f, c.heightOnly); });
        expectTexCoord(prims, 0.5f - c.halfWidth, 0.5f - c.halfHeight, 0, 1);
        expectTexCoord(prims, 0.5f + c.halfWidth, 0.5f - c.halfHeight, 1, 1);
        expectTexCoord(prims, 0.5f + c.halfWidth, 0.5f + c.halfHeight, 1, 0);
        expectTexCoord(prims, 0.5f - c.halfWidth, 0.5f + c.halfHeight, 0, 0);
        EXPECT_FALSE(probe::enabled(GL_DEPTH_TEST));
        EXPECT_TRUE(probe::depthWrites());
        EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), probe::perspective());
    }
    LogCapture log;
    EXPECT_TRUE(probe::capture([] { drawTextureCentered("nope.png", 0.5f, 0.5f, 0.5f, false); }).empty());
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot find image nope.png!"});
}

TEST_F(DrawHelpersTest, FullscreenColor)
{
    struct Case {
        bool blending;
        demomath::Color4 color;
        std::array<int, 3> pixel;
    };
    const Case cases[] = {
        {true, {1.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 255}},   // alpha 0 over blending: unchanged
        {false, {1.0f, 0.0f, 0.0f, 0.0f}, {255, 0, 0}},  // no blending: alpha does not matter
        {true, {1.0f, 0.0f, 0.0f, 1.0f}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh blue window, as an earlier row may have painted it red. Depth
        // writes are on again by now, which the depth clear relies on.
        fillWindow(0.0f, 0.0f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        // Starts from the opposite of the state expected afterwards, so the check on depth writes
        // shows that the helper turned them on.
        glDepthMask(GL_FALSE);
        c.blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE3);
        glEnable(GL_TEXTURE_2D); // the texture units are reset, so no texture tints the colour
        textures.bindTexture("red.png", GL_TEXTURE0);
        drawFullscreenColor(c.color);
        const auto p = probe::window();
        EXPECT_EQ((std::array<int, 3>{p.at(100, 100)[0], p.at(100, 100)[1], p.at(100, 100)[2]}), c.pixel);
        EXPECT_FALSE(probe::enabled(GL_DEPTH_TEST));
        EXPECT_TRUE(probe::depthWrites());
        EXPECT_TRUE(probe::unitsReset());
        EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), probe::perspective());
    }
    glDisable(GL_BLEND);
}

TEST_F(DrawHelpersTest, OverlayBlendsQuadsThenLinesInWindowPixels)
{
    // A half-transparent red quad over the top-left 100 x 50 pixels (y down), and a white line
    // through pixel column 200 of the top half.
    const demomath::Color4 red(1.0f, 0.0f, 0.0f, 0.5f);
    const demomath::Color4 white(1.0f, 1.0f, 1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE2);
    glEnable(GL_TEXTURE_2D); // the units are reset, so no texture tints the shapes
    textures.bindTexture("red.png", GL_TEXTURE0);
    // The x of 200.5 is the centre of pixel column 200, which keeps the line from falling on the
    // border between two columns.
    drawOverlay({{0, 0, red}, {100, 0, red}, {100, 50, red}, {0, 50, red}},
                {{200.5f, 0, white}, {200.5f, 120, white}});
    const auto p = probe::window();
    const auto rgb = [&p](int x, int yDown) {
        // The captured rows count from the bottom and the overlay's from the top, so y = 25 reads
        // row 240 - 1 - 25 = 214.
        const std::uint8_t* c = p.at(x, windowHeight - 1 - yDown);
        return std::array<int, 3>{c[0], c[1], c[2]};
    };
    const std::array<int, 3> blue{0, 0, 255};
    // Half of 255 is 127.5 for both red and blue, so the tolerance covers rounding either way.
    EXPECT_NEAR(rgb(50, 25)[0], 128, 2);
    EXPECT_NEAR(rgb(50, 25)[2], 128, 2); // blended over the blue frame
    // The blue samples lie just outside the shapes: below the quad's 50 rows, right of its 100
    // columns, and under the line's end at row 120.
    EXPECT_EQ(rgb(50, 60), blue);
    EXPECT_EQ(rgb(110, 25), blue);
    EXPECT_EQ(rgb(200, 60), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(rgb(200, 180), blue);
    EXPECT_FALSE(probe::enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_TRUE(probe::depthWrites());
    EXPECT_TRUE(probe::unitsReset());
    EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), probe::perspective());
}

TEST_F(DrawHelpersTest, ColorQuadTouchesNothingElse)
{
    // The depth test and depth writes are set opposite to what drawFullscreenColor leaves behind,
    // so a quad that touched them would be noticed.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    demomath::Color4 color(0.5f, 0.25f, 1.0f, 1.0f);
    // The scale multiplies the alpha on its way to GL: 1.0 x 0.5 gives the 0.5 expected below, and
    // the other channels stay as they are.
    color.alphaScale = 0.5f;
    const auto prims = probe::capture([&] { drawColorQuad(color); });
    EXPECT_NE(probe::vertexNear(prims, 1, 1), nullptr);
    EXPECT_TRUE(probe::enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(probe::depthWrites());
    EXPECT_TRUE(probe::enabled(GL_BLEND));
    EXPECT_EQ(probe::currentColor(), (std::array<GLfloat, 4>{0.5f, 0.25f, 1.0f, 0.5f}));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

TEST_F(DrawHelpersTest, RenderTextureToTargetCopiesAndReturnsToTheWindow)
{
    glDisable(GL_DEPTH_TEST); // the depth test is the caller's, as in every pass
    glEnable(GL_BLEND);
    glColor3f(0.0f, 0.0f, 0.0f); // the copy is drawn in white whatever the caller left
    renderTextureToTarget("red.png", "target");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const auto copied = probe::texture("target");
    // Three corners and an inner point, so a copy that filled only part of the target would be
    // likely to show.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {63, 0}, {31, 40}, {63, 63}})
        EXPECT_EQ(copied.red(x, y), 255) << x << "," << y;
    // Binding 0 is the window. The viewport has to come back with it, or later drawing would be
    // confined to the target's 64 x 64 pixels.
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_EQ(probe::viewport(), (std::array<GLint, 4>{0, 0, windowWidth, windowHeight}));

    struct Case {
        const char* source;
        const char* target;
        const char* line;
    };
    // Three ways to fail: an unknown target, an image without a framebuffer, and one texture as
    // both source and target, which GL leaves undefined.
    const Case failures[] = {
        {"red.png", "nope", "TextureManager::bindTextureFBO - can't find image nope"},
        {"red.png", "wide.png", "Trying to bind texture wide.png to a FBO but there is no suitable FBO available!"},
        {"target", "target", "renderTextureToTarget - cannot read and write target in one pass"},
    };
    for (const Case& c : failures) {
        fillWindow(0.0f, 0.0f, 1.0f);
        LogCapture log;
        renderTextureToTarget(c.source, c.target);
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        // Both sources are red by now, the target through the copy above, so a draw that fell
        // through to the window would bring blue down to 0.
        EXPECT_EQ(probe::window().at(160, 120)[2], 255) << c.target << ": nothing drawn on the window";
        EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Replays the random generator to predict each choice: it takes the draws itself, seeds again with
// the same number and lets the helper take them. The order of the draws is therefore part of what
// is tested.
TEST_F(DrawHelpersTest, NoiseOverlayFollowsItsFourDraws)
{
    const char* const noise[3] = {"kohina1.png", "kohina2.png", "kohina3.png"};
    std::set<std::pair<bool, bool>> flips;
    for (unsigned int seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        demomath::srand(seed);
        const float u = demomath::randFloat(1.0f);
        const int r = demomath::rand() % 3;
        // The first of these two draws decides the vertical flip and the second the horizontal
        // one; swapping them would break the prediction.
        const int c1 = demomath::rand();
        const int c2 = demomath::rand();
        const int next = demomath::rand();
        const bool flipU = c2 % 2 == 0;
        const bool flipV = c1 % 2 == 0;
        flips.insert({flipU, flipV});

        demomath::srand(seed);
        glDisable(GL_DEPTH_TEST);
        const auto prims = probe::capture([] { drawNoiseOverlay(0.02f, 0.1f); });
        // The generator is at the expected place only if the helper took exactly the four draws
        // above. An extra one would also shift the random numbers of whatever runs after it.
        EXPECT_EQ(demomath::rand(), next);
        const float alpha = probe::currentColor()[3];
        // The draw u moves the strength between the minimum share and full: u = 0 gives 0.02 x 0.1
        // = 0.002, and u = 1 would give 0.1.
        EXPECT_FLOAT_EQ(alpha, (0.02f + u * 0.98f) * 0.1f);
        EXPECT_GE(alpha, 0.02f * 0.1f);
        EXPECT_LE(alpha, 0.1f);
        EXPECT_EQ(probe::boundOn(0), probe::glNameOf(noise[r]));
        // Without flips the corner (0, 0) has the texture coordinate (0, 1), as in the quad test's
        // first row; each flip changes one of the two.
        expectTexCoord(prims, 0, 0, flipU ? 1.0f : 0.0f, flipV ? 0.0f : 1.0f);
        EXPECT_FALSE(probe::enabled(GL_BLEND));
        EXPECT_TRUE(probe::enabled(GL_DEPTH_TEST));
        EXPECT_TRUE(probe::depthWrites());
    }
    // Makes sure the 24 seeds reached all four flip combinations, or the corner check would have
    // left some untried.
    EXPECT_EQ(flips.size(), 4u);
}

TEST_F(DrawHelpersTest, NoiseOverlayBrightensTheFrameWithinItsAlpha)
{
    fillWindow(0.0f, 0.0f, 0.0f);
    demomath::srand(3);
    drawNoiseOverlay(1.0f, 0.5f); // minAlpha 1: always exactly alpha
    const int level = probe::window().red(160, 120);
    // White at alpha 0.5 over black gives 127.5, whichever image and flips the seed picks.
    EXPECT_NEAR(level, 128, 2);
}

TEST_F(DrawHelpersTest, BillboardAxesFollowTheCamera)
{
    struct Case {
        Vector3 eye;
        // The back axis points from the target to the eye, and right is up x back: for the eye at
        // (5, 0, 0), (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
        Vector3 right, up, back;
    };
    const Case cases[] = {
        {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{5, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 0, -5}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // The camera has to be set first, since getBillboardAxes is given only the three vectors
        // to fill.
        lookAt(c.eye, Vector3(0, 0, 0), Vector3(0, 1, 0));
        Vector3 right, up, back;
        getBillboardAxes(right, up, back);
        for (const auto& [got, want] : {std::pair{right, c.right}, std::pair{up, c.up}, std::pair{back, c.back}}) {
            EXPECT_NEAR(got.x, want.x, 1e-5f);
            EXPECT_NEAR(got.y, want.y, 1e-5f);
            EXPECT_NEAR(got.z, want.z, 1e-5f);
        }
    }
    // Clears the last camera from the current matrix so that it does not linger after the test.
    glLoadIdentity();
}

} // namespace
