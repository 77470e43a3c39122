// Text drawing in a real GL context: quad placement (read back through GL feedback mode),
// alignment, missing glyphs, the state left behind, and the debug overlay.
#include "render/DebugOverlay.h"
#include "window/GLView.h"
#include "resources/FontManager.h"
#include "resources/ImageDecoder.h"
#include "resources/TextureManager.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "window/DrawingScale.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using democore::DebugOverlay;
using democore::DrawingScale;
using democore::Font;
using democore::FontManager;
using democore::GLView;
using democore::TextureManager;

namespace {

const std::string fixtures = FIXTURE_DIR;
// Width and height of the fixture's window. captureQuads also uses it to turn GL's upward y into
// the downward y of the boxes.
constexpr int viewSize = 256;

// A quad in window pixels, y down, as the text code emits it.
struct Box {
    float left, top, right, bottom;
};

// Runs draw in feedback mode and returns one box per drawn quad. A quad may come back as one
// polygon or as two triangles with the same bounds; consecutive equal bounds are one quad.
std::vector<Box> captureQuads(const std::function<void()>& draw)
{
    // Room for 65536 floats. If the output did not fit, glRenderMode would return a negative
    // count, the loop would not run and the caller would see no boxes.
    std::vector<GLfloat> buffer(1 << 16);
    // Must come before the switch to GL_FEEDBACK, which GL refuses while no buffer is set.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    // Nothing reaches the framebuffer in this mode. Tests that also look at pixels have to draw a
    // second time outside this function.
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written.
    const GLint count = glRenderMode(GL_RENDER);
    std::vector<Box> boxes;
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        // Each polygon is stored as token, vertex count n, then n pairs of x and y. A quad takes 2
        // + 8 = 10 floats; split into two triangles it takes 2 x (2 + 6) = 16.
        const auto n = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        // Inverted bounds, so the first vertex replaces all four.
        Box box{1e9f, 1e9f, -1e9f, -1e9f};
        for (GLint v = 0; v < n; ++v, i += 2) {
            const float x = buffer[static_cast<std::size_t>(i)];
            // Feedback gives y from the bottom edge: 225 there is 256 - 225 = 31 from the top.
            const float y = static_cast<float>(viewSize) - buffer[static_cast<std::size_t>(i + 1)];
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
        const auto same = [](const Box& a, const Box& b) {
            return std::fabs(a.left - b.left) < 1e-3f && std::fabs(a.top - b.top) < 1e-3f &&
                   std::fabs(a.right - b.right) < 1e-3f && std::fabs(a.bottom - b.bottom) < 1e-3f;
        };
        // Either half of a rectangle cut along its diagonal has the bounds of the whole, so the
        // second triangle is dropped. Two quads drawn one after the other in the same place would
        // also count as one.
        if (boxes.empty() || !same(boxes.back(), box))
            boxes.push_back(box);
    }
    return boxes;
}

// Allows a thousandth of a pixel, since the corners have passed through the matrices and the
// viewport as floats.
void expectBox(const Box& box, float left, float top, float right, float bottom, const std::string& what)
{
    EXPECT_NEAR(box.left, left, 1e-3f) << what;
    EXPECT_NEAR(box.top, top, 1e-3f) << what;
    EXPECT_NEAR(box.right, right, 1e-3f) << what;
    EXPECT_NEAR(box.bottom, bottom, 1e-3f) << what;
}

void expectMatrix(GLenum which, const std::vector<float>& expected)
{
    float m[16];
    glGetFloatv(which, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[static_cast<std::size_t>(i)], 1e-5f) << "matrix entry " << i;
}

// Returns the projection that restorePerspective sets, for comparison with what text drawing
// leaves behind. The current projection and matrix mode are put back afterwards. The modelview
// matrix is not saved, so the callers check that one first.
std::vector<float> perspectiveMatrix()
{
    glPushAttrib(GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    GLView::instance().restorePerspective();
    // Selected again because glPopMatrix acts on the stack of the current mode and
    // restorePerspective may have changed it. For the same reason the pop comes before glPopAttrib
    // brings the old mode back.
    glMatrixMode(GL_PROJECTION);
    std::vector<float> m(16);
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    glPopMatrix();
    glPopAttrib();
    return m;
}

const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Each test starts with one font whose page is a plain white texture, so glyphs show up as solid
// rectangles in the current colour. SetUp just returns when there is no context; REQUIRE_GL at the
// top of each test deals with that case.
class FontDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ctx.valid())
            return;
        TextureManager& textures = TextureManager::instance();
        textures.clear();
        textures.addImage("simple_0.png", democore::Image(128, 64, std::vector<std::uint8_t>(128 * 64 * 4, 255)));
        textures.uploadTextures();
        // Fonts are replaced as well, so a scale changed by one test does not carry over to the
        // next.
        FontManager::instance().clear();
        FontManager::instance().addFont("simple", fixtures + "/simple.fnt", "simple_0.png");
        font = FontManager::instance().getFont("simple");
        // Switched on so that the state test can tell that drawing text turns it off.
        glEnable(GL_DEPTH_TEST);
        // Empties GL's error flags; otherwise an error raised during set-up would be blamed on the
        // test body.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    GLTestContext ctx{viewSize, viewSize};
    Font* font = nullptr;
};

} // namespace

TEST_F(FontDrawTest, QuadsFollowOffsetsAdvancesAndKerning)
{
    REQUIRE_GL(ctx);
    ASSERT_NE(font, nullptr);
    const auto boxes = captureQuads([&] { font->drawText(20.0f, 30.0f, "AV", 1.0f, 0); });
    ASSERT_EQ(boxes.size(), 2u);
    // The pen is at 20, 30. A has offset -1, 1 and size 12 x 14, giving 19..31 and 31..45.
    expectBox(boxes[0], 19.0f, 31.0f, 31.0f, 45.0f, "A");
    // The pen moves 10 - 2 = 8 pixels: V's advance from kerning A,V = -2.
    expectBox(boxes[1], 29.0f, 32.0f, 40.0f, 46.0f, "V");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontDrawTest, MissingGlyphDrawsNothingAndAdvancesNothing)
{
    REQUIRE_GL(ctx);
    ASSERT_NE(font, nullptr);
    // The string holds x and byte 0xE4, neither of which is in the font. A hex escape takes in all
    // hex digits that follow; it ends here because V is not one.
    const auto boxes = captureQuads([&] { font->drawText(20.0f, 30.0f, "Ax\xe4V", 1.0f, 0); });
    ASSERT_EQ(boxes.size(), 2u);
    expectBox(boxes[0], 19.0f, 31.0f, 31.0f, 45.0f, "A");
    // V starts at 20 + 10 + 1 = 31, not 29: the missing characters stand between A and V, so the
    // kerning of that pair does not apply.
    expectBox(boxes[1], 31.0f, 32.0f, 42.0f, 46.0f, "V right after A's advance");
}

TEST_F(FontDrawTest, AlignmentBitsAndSize)
{
    REQUIRE_GL(ctx);
    ASSERT_NE(font, nullptr);
    // "AV" is 20 wide and the line height is 14 at scale 1; alignment ignores the size argument.
    struct Case {
        int flags;
        float size;
        float dx;
        float dy;
    };
    // 4 moves left by the full width and 0x20 by half of it; together they add up to 30. 0x10
    // moves up by the line height, 0x40 by half. The flag value 10 is decimal, bits 8 and 2, and
    // contains none of the four.
    const Case cases[] = {
        {0, 1.0f, 0.0f, 0.0f},     {4, 1.0f, -20.0f, 0.0f},  {0x20, 1.0f, -10.0f, 0.0f}, {4 | 0x20, 1.0f, -30.0f, 0.0f},
        {0x10, 1.0f, 0.0f, -14.0f}, {0x40, 1.0f, 0.0f, -7.0f}, {10, 1.0f, 0.0f, 0.0f},    {0x20 | 0x40, 2.0f, -10.0f, -7.0f},
        {0x10, 2.0f, 0.0f, -14.0f},
    };
    for (const Case& c : cases) {
        const auto boxes = captureQuads([&] { font->drawText(100.0f, 80.0f, "AV", c.size, c.flags); });
        ASSERT_EQ(boxes.size(), 2u);
        const float x = 100.0f + c.dx;
        const float y = 80.0f + c.dy;
        const float s = c.size;
        const std::string what = "flags " + std::to_string(c.flags) + " size " + std::to_string(c.size);
        // Glyph sizes and offsets do grow with the size argument. For the last case but one the
        // start is 90, 73, so at size 2 A covers 88..112 and 75..103.
        expectBox(boxes[0], x - s, y + s, x + 11.0f * s, y + 15.0f * s, what + " A");
        expectBox(boxes[1], x + 9.0f * s, y + 2.0f * s, x + 20.0f * s, y + 16.0f * s, what + " V");
    }
    // The font's own scale counts in the alignment as well as in the drawing.
    font->setScale(0.5f);
    const auto boxes = captureQuads([&] { font->drawText(100.0f, 80.0f, "AV", 1.0f, 4 | 0x10); });
    ASSERT_EQ(boxes.size(), 2u);
    // At scale 0.5 the text is 10 wide and 7 high, so it starts at 90, 73 and A covers 89.5..95.5
    // and 73.5..80.5.
    expectBox(boxes[0], 100.0f - 10.0f - 0.5f, 80.0f - 7.0f + 0.5f, 100.0f - 10.0f + 5.5f, 80.0f - 7.0f + 7.5f, "scaled");
}

TEST_F(FontDrawTest, BatchPlacesEachRunAsDrawTextWouldInItsColour)
{
    REQUIRE_GL(ctx);
    ASSERT_NE(font, nullptr);
    const std::vector<democore::TextRun> runs = {{20.0f, 30.0f, "AV", {1.0f, 0.0f, 0.0f, 1.0f}},
                                                 {100.0f, 80.0f, "A", {0.0f, 0.0f, 1.0f, 1.0f}}};
    std::vector<Box> single;
    // The reference boxes come from one drawText call per run, in the order of the runs. The batch
    // must give the same quads in the same order, with no kerning or pen position carried from one
    // run to the next.
    for (const auto& run : runs)
        for (const Box& box : captureQuads([&] { font->drawText(run.x, run.y, run.text, 2.0f, 0); }))
            single.push_back(box);
    const auto batch = captureQuads([&] { font->drawTexts(runs, 2.0f); });
    ASSERT_EQ(batch.size(), single.size());
    for (std::size_t i = 0; i < batch.size(); ++i)
        expectBox(batch[i], single[i].left, single[i].top, single[i].right, single[i].bottom, "quad " + std::to_string(i));

    // The white page texture shows each run's colour where it lands.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Drawn again because the captured batch above left no pixels.
    font->drawTexts(runs, 2.0f);
    const auto pixel = [](const Box& box) {
        std::uint8_t rgba[4] = {};
        // Samples the middle of the box. glReadPixels counts rows from the bottom starting at 0,
        // hence the - 1: the first A spans y 32..60, its middle is 46 and the row read is 209.
        glReadPixels(static_cast<GLint>((box.left + box.right) * 0.5f),
                     viewSize - 1 - static_cast<GLint>((box.top + box.bottom) * 0.5f), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba);
        return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
    };
    EXPECT_EQ(pixel(batch.front()), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(batch.back()), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(FontDrawTest, LeavesTheStateItPromises)
{
    REQUIRE_GL(ctx);
    ASSERT_NE(font, nullptr);
    LogCapture log;
    glDepthMask(GL_TRUE);
    font->drawText(10.0f, 10.0f, "AVa", 1.0f, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The depth test was on before the call and stays off after it. Code that draws 3D after text
    // has to enable it again, whereas depth writing is still on.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Starts as the opposite of the expected value, so a query that does nothing makes the check
    // fail.
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    expectMatrix(GL_MODELVIEW_MATRIX, identity);
    expectMatrix(GL_PROJECTION_MATRIX, perspectiveMatrix());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The page stays bound although texturing is disabled. Code that enables texturing next would
    // sample the font page unless it binds its own texture.
    EXPECT_EQ(static_cast<GLuint>(bound), TextureManager::instance().getTexture("simple_0.png")->glName());
    EXPECT_TRUE(log.messages().empty()) << log.text();
}

TEST_F(FontDrawTest, DrawsTexturedPixelsWhereTheQuadsAre)
{
    REQUIRE_GL(ctx);
    ASSERT_NE(font, nullptr);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without blending, and with white as the colour, a covered pixel takes the texture's 255
    // directly.
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    font->drawText(40.0f, 40.0f, "A", 2.0f, 0);
    // A covers x 38..62, y 42..70 (y down); sample inside and just outside.
    const auto pixel = [](int x, int yDown) {
        unsigned char rgba[4] = {};
        glReadPixels(x, viewSize - 1 - yDown, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return static_cast<int>(rgba[0]);
    };
    // Two points inside, the second close to the top left corner, then one point two pixels beyond
    // each side: left, top, right and bottom.
    EXPECT_EQ(pixel(50, 55), 255);
    EXPECT_EQ(pixel(39, 43), 255);
    EXPECT_EQ(pixel(36, 55), 0);
    EXPECT_EQ(pixel(50, 40), 0);
    EXPECT_EQ(pixel(64, 55), 0);
    EXPECT_EQ(pixel(50, 72), 0);
}

TEST_F(FontDrawTest, MissingTextureIsLoggedAndDrawingGoesOn)
{
    REQUIRE_GL(ctx);
    // Same glyph descriptor, but a page that was never given to the texture manager. The layout
    // does not depend on the texture, so both quads are still emitted.
    FontManager::instance().addFont("bare", fixtures + "/simple.fnt", "nothere.png");
    LogCapture log;
    const auto boxes = captureQuads([] { FontManager::instance().getFont("bare")->drawText(20.0f, 30.0f, "AV", 1.0f, 0); });
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(log.contains("trying to bind texture nothere.png that does not exist!"));
}

TEST_F(FontDrawTest, DebugOverlayDrawsLinesDownwardAtThreeQuarterScale)
{
    REQUIRE_GL(ctx);
    FontManager::instance().addFont("debugfont", fixtures + "/simple.fnt", "simple_0.png");
    Font* debugFont = FontManager::instance().getFont("debugfont");
    ASSERT_NE(debugFont, nullptr);
    // Different from the overlay's own 0.75. The boxes show that it is ignored while the overlay
    // draws, the check further down that it is put back.
    debugFont->setScale(2.0f);

    DebugOverlay& overlay = DebugOverlay::instance();
    overlay.clear();
    overlay.addLine("A");
    overlay.addLine("V");
    // Draws no quad but keeps its place, so the fourth line sits three line heights below the
    // first.
    overlay.addLine("");
    overlay.addLine("A");
    const auto boxes = captureQuads([&] { overlay.draw(); });
    ASSERT_EQ(boxes.size(), 3u);
    // In tuned pixels, drawn scaled by the view's height against the tuned one.
    const float s = 0.75f;
    // 14 x 0.75 = 10.5 tuned pixels between lines. With the pen at 5, 1 the first A covers
    // 4.25..13.25 and 1.75..12.25; the last one has its top at 33.25.
    const float line = 14.0f * s;
    const float u = DrawingScale::unitFor(viewSize);
    const auto expectTuned = [&](const Box& box, float left, float top, float right, float bottom, const char* what) {
        expectBox(box, left * u, top * u, right * u, bottom * u, what);
    };
    expectTuned(boxes[0], 5.0f - s, 1.0f + s, 5.0f + 11.0f * s, 1.0f + 15.0f * s, "line 1");
    expectTuned(boxes[1], 5.0f + s, 1.0f + line + 2.0f * s, 5.0f + 12.0f * s, 1.0f + line + 16.0f * s, "line 2");
    expectTuned(boxes[2], 5.0f - s, 1.0f + 3.0f * line + s, 5.0f + 11.0f * s, 1.0f + 3.0f * line + 15.0f * s, "line 4");
    EXPECT_FLOAT_EQ(debugFont->getScale(), 2.0f);

    // Drawn for real, the state is that of text drawing.
    overlay.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    expectMatrix(GL_MODELVIEW_MATRIX, identity);
    expectMatrix(GL_PROJECTION_MATRIX, perspectiveMatrix());

    overlay.clear();
    EXPECT_TRUE(overlay.lines().empty());
    EXPECT_TRUE(captureQuads([&] { overlay.draw(); }).empty());
}

TEST_F(FontDrawTest, DebugOverlayWithoutItsFont)
{
    REQUIRE_GL(ctx);
    DebugOverlay& overlay = DebugOverlay::instance();
    overlay.clear();
    overlay.addLine("A");
    LogCapture log;
    // SetUp emptied the font manager, so no debugfont is registered here. The overlay must log
    // that and draw nothing.
    EXPECT_TRUE(captureQuads([&] { overlay.draw(); }).empty());
    EXPECT_TRUE(log.contains("Cannot find font debugfont!"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The overlay is a singleton; the line would otherwise still be there for the next test that
    // draws it.
    overlay.clear();
}

// The demo's own fonts, when the data set has them: every line parses and text lands on screen.
TEST(FontSmokeTest, DemoFontsDrawText)
{
    // A window of its own, without the fixture, so managers, viewport and blending are set up by
    // hand below.
    GLTestContext ctx(512, 160);
    REQUIRE_GL(ctx);
    const std::string root = std::string(SOURCE_ROOT) + "/data/";
    struct DemoFont {
        const char* name;
        const char* descriptor;
        const char* page;
    };
    const DemoFont fonts[] = {{"debugfont", "fonts/testi.fnt", "testi_0.png"}, {"script", "fonts/script.fnt", "script_0.png"}};
    TextureManager& textures = TextureManager::instance();
    textures.clear();
    FontManager::instance().clear();
    for (const DemoFont& f : fonts) {
        // The page has to be decoded first: a missing file gives no image, and the test is skipped
        // rather than failed.
        auto image = democore::loadImageRGBA(root + "graphics/" + f.page);
        if (!image || !std::filesystem::exists(root + f.descriptor))
            GTEST_SKIP() << "demo font " << f.name << " not in the data set";
        textures.addImage(f.page, std::move(*image));
        LogCapture log;
        FontManager::instance().addFont(f.name, root + f.descriptor, f.page);
        // Other messages are tolerated; just those containing "cannot" count as lines that did not
        // parse.
        for (const auto& line : log.messages())
            EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    }
    // After the loop, so that both pages go up in one pass and exist before any text is drawn.
    textures.uploadTextures();

    glViewport(0, 0, 512, 160);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    Font* debug = FontManager::instance().getFont("debugfont");
    Font* script = FontManager::instance().getFont("script");
    ASSERT_NE(debug, nullptr);
    ASSERT_NE(script, nullptr);
    EXPECT_GT(debug->getTextWidth("Sorrelvane"), 0.0f);
    debug->drawText(10.0f, 10.0f, "Sorrelvane: AV Wa To 0123", 1.0f, 0);
    // 0x20 centres the text on x = 256 and 0x10 lifts it by its line height, so 150 is the lower
    // edge of the line and it stays inside the 160 pixel high window.
    script->drawText(256.0f, 150.0f, "kesä, yö ja ÄÖ", 1.0f, 0x20 | 0x10);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<unsigned char> pixels(512 * 160 * 3);
    // Rows are packed without padding, which the offset row * 512 * 3 used below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 512, 160, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // Counts bright colour bytes, not pixels: a white pixel adds three, so 1000 is reached by
    // about 334 of them.
    int lit = 0;
    for (const unsigned char p : pixels)
        lit += p > 128 ? 1 : 0;
    EXPECT_GT(lit, 1000);
    // Kept for a look: the text should read upright, left to right.
    std::ofstream out("font_smoke.ppm", std::ios::binary);
    out << "P6 512 160 255\n";
    // GL's first row is the bottom one and PPM's is the top one, so the rows are written from last
    // to first.
    for (int row = 159; row >= 0; --row)
        out.write(reinterpret_cast<const char*>(pixels.data() + row * 512 * 3), 512 * 3);
}
