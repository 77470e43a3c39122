// Timed text drawn on a real GL context with the demo's debugfont: lines appear only inside
// their window and at the frame's time of the SyncManager, their progress is stored when drawn
// and kept while hidden, and a backwards seek draws them where they were.
#include "scenes/TimedText.h"

#include "sync/SyncManager.h"
#include "resources/FontManager.h"
#include "resources/ImageDecoder.h"
#include "resources/TextureManager.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace democore;
using demomath::Color3;
using demomath::Range;

namespace {

constexpr int Width = 320;
constexpr int Height = 160;

class TimedTextDraw : public testing::Test {
protected:
    void SetUp() override
    {
        if (!ctx.valid())
            GTEST_SKIP() << "no OpenGL context (run under xvfb-run)";
        const std::string root = std::string(SOURCE_ROOT) + "/data/";
        auto image = loadImageRGBA(root + "graphics/testi_0.png");
        ASSERT_TRUE(image.has_value());
        TextureManager::instance().clear();
        FontManager::instance().clear();
        TextureManager::instance().addImage("testi_0.png", std::move(*image));
        FontManager::instance().addFont("debugfont", root + "fonts/testi.fnt", "testi_0.png");
        TextureManager::instance().uploadTextures();
    }
    void TearDown() override
    {
        SyncManager::instance().clock().set(0);
        FontManager::instance().clear();
        TextureManager::instance().clear();
    }

    // Lit pixels of the frame drawn at time t, and the mean x of them (window pixels).
    std::pair<int, float> drawAt(TimedText& text, int t, float alphaScale = 1.0f)
    {
        SyncManager::instance().clock().set(t);
        glViewport(0, 0, Width, Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        text.draw(alphaScale);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        std::vector<unsigned char> pixels(Width * Height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        double sx = 0.0;
        brightness = 0;
        for (int i = 0; i < Width * Height; ++i)
            brightness += pixels[static_cast<std::size_t>(i) * 3];
        for (int i = 0; i < Width * Height; ++i)
            if (pixels[static_cast<std::size_t>(i) * 3] > 100) {
                ++lit;
                sx += i % Width;
            }
        return {lit, lit ? static_cast<float>(sx / lit) : 0.0f};
    }

    GLTestContext ctx{Width, Height};
    long brightness = 0; // sum of the red channel of the last frame
};

TEST_F(TimedTextDraw, DrawsOnlyInsideTheWindowAndKeepsProgressWhileHidden)
{
    TimedText text;
    text.setFont("debugfont");
    text.addLine("Kesä", 20.0f, 20.0f, 1.6f, Color3(1, 1, 1), Range(1000, 2000), Range(3000, 4000), true);
    LogCapture log;
    EXPECT_EQ(drawAt(text, 999).first, 0);
    EXPECT_EQ(text.lines()[0].progress, 0.0f);

    const auto shown = drawAt(text, 2500);
    EXPECT_GT(shown.first, 200);
    EXPECT_FLOAT_EQ(text.lines()[0].progress, 0.5f);

    EXPECT_EQ(drawAt(text, 4001).first, 0);
    EXPECT_FLOAT_EQ(text.lines()[0].progress, 0.5f); // kept while hidden

    // Seeking back shows the line again in the same place.
    const auto again = drawAt(text, 2500);
    EXPECT_EQ(again.first, shown.first);
    EXPECT_EQ(again.second, shown.second);
    EXPECT_TRUE(log.messages().empty());
}

// A feedback pass draws a faint copy: the same glyphs at a scaled alpha, progress kept as usual.
TEST_F(TimedTextDraw, AScaledAlphaDrawsAFainterCopy)
{
    TimedText text;
    text.setFont("debugfont");
    text.addLine("Kesä", 20.0f, 20.0f, 1.6f, Color3(1, 1, 1), Range(1000, 2000), Range(3000, 4000), false);
    drawAt(text, 2500);
    const long full = brightness;
    drawAt(text, 2500, 0.25f);
    EXPECT_GT(brightness, 0);
    EXPECT_NEAR(static_cast<double>(brightness) / static_cast<double>(full), 0.25, 0.03);
    EXPECT_EQ(drawAt(text, 3500, 0.0f).first, 0);
    EXPECT_FLOAT_EQ(text.lines()[0].progress, 2500.0f / 3000.0f);
}

TEST_F(TimedTextDraw, AMissingFontIsLoggedAndDrawsNothing)
{
    TimedText text;
    text.setFont("nosuchfont");
    text.addLine("Kesä", 20.0f, 20.0f, 1.6f, Color3(1, 1, 1), Range(0, 10), Range(20, 30), false);
    LogCapture log;
    EXPECT_EQ(drawAt(text, 15).first, 0);
    EXPECT_TRUE(log.contains("Cannot find font nosuchfont!"));
}

} // namespace
