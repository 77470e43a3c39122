// Summer on a real GL context with the real data set: every parameter, event, trigger list,
// texture, shader and font it names is found, the countdown line is added every frame, a
// damaged script does not stop it, the poem fits a 1280 x 720 window, and running init again
// (developer reload) keeps memory and GL objects flat.
#include "scenes/Summer.h"

#include "sync/SyncManager.h"
#include "core/DataPaths.h"
#include "render/DebugOverlay.h"
#include "resources/FontManager.h"
#include "resources/ResourceBlocks.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "script/Params.h"
#include "support/GLTestContext.h"
#include "window/DrawingScale.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <malloc.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace democore;
namespace fs = std::filesystem;

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;

class SummerScene : public testing::Test {
protected:
    void SetUp() override
    {
        if (!ctx.valid())
            GTEST_SKIP() << "no OpenGL context (run under xvfb-run)";
        // The real data set seen from the scratch folder the test runs in.
        std::error_code ec;
        if (!fs::exists("data"))
            fs::create_directory_symlink(fs::path(SOURCE_ROOT) / "data", "data", ec);
        ASSERT_FALSE(ec) << ec.message();

        TextureManager& textures = TextureManager::instance();
        textures.clear();
        ShaderManager::instance().releaseAll();
        FontManager::instance().clear();
        ResourceBlocks::loadScript(DataPaths::Script);
        textures.startUp();
        textures.loadImages();
        FontManager::instance().addFont("debugfont", std::string(DataPaths::Fonts) + "testi.fnt", "testi_0.png");
        FontManager::instance().addFont("script", std::string(DataPaths::Fonts) + "script.fnt", "script_0.png");
        textures.uploadTextures();
        ShaderManager::instance().loadShaders();
        glViewport(0, 0, Width, Height);
    }
    void TearDown() override
    {
        if (!ctx.valid())
            return;
        SyncManager::instance().clock().set(0);
        DebugOverlay::instance().clear();
        ShaderManager::instance().releaseAll();
        FontManager::instance().clear();
        TextureManager::instance().clear();
    }

    // One frame of the demo at t: a few update steps, then the draw.
    void frame(Summer& summer, int t, int steps = 3)
    {
        SyncManager::instance().clock().set(t);
        summer.setPosition(static_cast<float>(t - 15000) / 60000.0f);
        DebugOverlay::instance().clear();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < steps; ++i)
            summer.update();
        summer.draw();
    }

    GLTestContext ctx{Width, Height};
};

TEST_F(SummerScene, FindsEverythingItNamesInTheRealDataSet)
{
    LogCapture log;
    Summer summer;
    summer.init();
    for (const int t : {15000, 15001, 20000, 35000, 36000, 45000, 51000, 60000, 71000, 74001, 74999}) {
        frame(summer, t);
        ASSERT_EQ(DebugOverlay::instance().lines().size(), 1u) << "t = " << t;
        EXPECT_EQ(DebugOverlay::instance().lines()[0], Summer::countdownLine(t));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "t = " << t;
    }
    EXPECT_EQ(DebugOverlay::instance().lines()[0], "content will start in 1 seconds, sorry");
    for (const std::string& line : log.messages()) {
        EXPECT_EQ(line.find("Cannot find"), std::string::npos) << line;
        EXPECT_EQ(line.find("trying to get"), std::string::npos) << line;
        EXPECT_EQ(line.find("text file"), std::string::npos) << line;
    }
    EXPECT_EQ(static_cast<int>(summer.sunNodes().size()), Params::instance().getInt("summer", "sunnodecount"));
    ASSERT_NE(summer.feedbackEffect(), nullptr);
    EXPECT_TRUE(summer.feedbackEffect()->causticsMode());
    EXPECT_GT(summer.wind().particles().size(), 0u);
}

TEST_F(SummerScene, ThePoemFitsTheWindow)
{
    Summer summer;
    summer.init();
    const Font* font = FontManager::instance().getFont("debugfont");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(summer.poem().layout(), nullptr);
    // The tuned sizes, scaled by the window's height.
    const float unit = DrawingScale::windowUnit();
    const auto& lines = summer.text().lines();
    ASSERT_EQ(lines.size(), 8u);
    for (const TimedTextLine& line : lines) {
        EXPECT_FALSE(line.text.empty());
        EXPECT_FLOAT_EQ(line.x, 50.0f * unit);
        EXPECT_FLOAT_EQ(line.scale, 1.6f * unit);
        EXPECT_LE(std::fabs(line.driftX), 10.0f * unit);
        EXPECT_LE(std::fabs(line.driftY), 5.0f * unit);
        const float right = line.x + std::fabs(line.driftX) + font->getTextWidth(line.text) * line.scale;
        EXPECT_LE(right, static_cast<float>(Width) - 20.0f) << line.text;
        EXPECT_GE(line.y, 0.0f) << line.text;
        // The lowest glyph ends 50 font units below the top of the line.
        EXPECT_LE(line.y + std::fabs(line.driftY) + 50.0f * line.scale, static_cast<float>(Height)) << line.text;
    }
    // Two stanzas of four lines, each spaced by the layout's row pitch, at least twice the line height.
    const float pitch = summer.poem().layout()->rowPitch();
    EXPECT_GE(pitch, 2.0f * font->getLineHeight());
    for (const std::size_t i : {1u, 2u, 3u, 5u, 6u, 7u})
        EXPECT_FLOAT_EQ(lines[i].y - lines[i - 1].y, pitch * unit);
    EXPECT_FLOAT_EQ(lines[0].y, 30.0f * unit);
    EXPECT_FLOAT_EQ(lines[4].y, 400.0f * unit);
}

TEST_F(SummerScene, MissingCuesAreLoggedAndTheSceneRunsOn)
{
    Summer summer;
    summer.init();
    SyncManager::instance().clear();
    LogCapture log;
    frame(summer, 40000);
    EXPECT_TRUE(log.contains("Cannot find triggers summerscenechange!"));
    EXPECT_TRUE(log.contains("Cannot find event summerrainstart!"));
    EXPECT_TRUE(log.contains("Cannot find event summerfadeout!"));
    // Read as never started: no rain, and the sun stays as built.
    EXPECT_TRUE(summer.wind().particles().empty());
    EXPECT_EQ(summer.sunNodes().front().baseColor.r, 0.0f);
    EXPECT_EQ(DebugOverlay::instance().lines().size(), 1u);
}

TEST_F(SummerScene, DrawBeforeInitDrawsNothing)
{
    Summer summer;
    SyncManager::instance().clock().set(20000);
    DebugOverlay::instance().clear();
    summer.draw();
    EXPECT_TRUE(DebugOverlay::instance().lines().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SummerScene, ReloadKeepsMemoryAndGLObjectsFlat)
{
    Summer summer;
    // Warm up: the first runs fill caches (fonts, shader uniforms, the log's buffers).
    for (int i = 0; i < 3; ++i) {
        summer.init();
        frame(summer, 40000 + i * 10, 20);
    }
    glFinish();
    const int textures = GLTestContext::liveTextures();
    const std::size_t heap = mallinfo2().uordblks;
    std::size_t lowest = SIZE_MAX;
    for (int i = 0; i < 40; ++i) {
        const GLuint previous = summer.feedbackEffect()->scratchTexture();
        summer.init();
        ASSERT_NE(summer.feedbackEffect(), nullptr);
        const GLuint current = summer.feedbackEffect()->scratchTexture();
        EXPECT_NE(current, 0u);
        if (current != previous) {
            EXPECT_FALSE(glIsTexture(previous)) << "reload " << i << " kept the old scratch target";
        }
        EXPECT_TRUE(summer.wind().particles().empty());
        EXPECT_EQ(summer.text().lines().size(), 8u);
        frame(summer, 40000 + i * 10, 20);
        // The software GL driver keeps buffers in flight until the frame is finished, and now and
        // then after: the lowest heap over the last reloads is what a leak would raise.
        glFinish();
        if (i >= 30)
            lowest = std::min(lowest, mallinfo2().uordblks);
    }
    EXPECT_EQ(GLTestContext::liveTextures(), textures);
    const std::size_t after = lowest;
    // A leak of one reload's rain (5000 particles) or sun would show forty times over.
    EXPECT_LT(after, heap + 64 * 1024) << "heap grew from " << heap << " to " << after;
    EXPECT_EQ(summer.sunNodes().size(), static_cast<std::size_t>(Params::instance().getInt("summer", "sunnodecount")));
}

} // namespace
