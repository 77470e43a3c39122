// The Yore scene on a real GL context and the real data set: every name it asks for is there,
// a missing smoke texture leaves the puffs out without harm, and initialising again keeps the
// number of GL textures flat.
#include "sync/SyncManager.h"
#include "resources/FontManager.h"
#include "resources/ResourceBlocks.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "scenes/Yore.h"
#include "script/Params.h"
#include "support/SceneGLTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace democore;
namespace fs = std::filesystem;

namespace {

const fs::path DataRoot = fs::path(SOURCE_ROOT) / "data";

class YoreGLTest : public SceneGLTest<320, 180> {
protected:
    // Start-up as the demo does it, with the graphics from the given folder.
    void loadData(const std::string& graphics = "data/graphics/")
    {
        LogCapture quiet;
        TextureManager& textures = TextureManager::instance();
        textures.clear();
        textures.startUp();
        ResourceBlocks::loadScript("data/script.txt");
        textures.loadImages(graphics);
        textures.uploadTextures();
        ShaderManager::instance().releaseAll();
        ShaderManager::instance().loadShaders("data/shaders/");
        FontManager::instance().clear();
        FontManager::instance().addFont("debugfont", "data/fonts/testi.fnt", "testi_0.png");
    }

    // A few steps and one frame at ms on the demo clock.
    void frameAt(int ms, int steps = 3)
    {
        SyncManager::instance().clock().set(ms);
        yore.setPosition(static_cast<float>(ms - 134000) / 65000.0f);
        for (int i = 0; i < steps; ++i)
            yore.update();
        yore.draw();
    }

    Yore yore;
};

TEST_F(YoreGLTest, RunsOnTheDemoDataWithEveryNameItAsksFor)
{
    loadData();
    LogCapture log;
    yore.init();
    // Fade-in, first puffs, each phase, the coda with its credits, the last fade.
    for (int ms : {134000, 136000, 146000, 151000, 158000, 165000, 171000, 179000, 186000, 193000, 198900})
        frameAt(ms);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(yore.moonParticles().empty());
    for (const std::string& line : log.messages()) {
        EXPECT_EQ(line.find("Cannot find"), std::string::npos) << line;
        EXPECT_EQ(line.find("trying to"), std::string::npos) << line;
        EXPECT_EQ(line.find("cannot read"), std::string::npos) << line;
        EXPECT_EQ(line.find("out of range"), std::string::npos) << line;
    }
}

TEST_F(YoreGLTest, WithoutTheSmokeTextureThePuffsAreLeftOut)
{
    // The demo's graphics without smoke1.png.
    fs::create_directory("graphics_without_smoke");
    for (const auto& entry : fs::directory_iterator(DataRoot / "graphics"))
        if (entry.path().filename() != Yore::SmokeTexture)
            fs::create_symlink(entry.path(), fs::path("graphics_without_smoke") / entry.path().filename());
    loadData("graphics_without_smoke/");
    ASSERT_FALSE(TextureManager::instance().hasTexture(Yore::SmokeTexture));

    LogCapture log;
    yore.init();
    frameAt(140000, 20);
    frameAt(141000, 20);
    EXPECT_FALSE(yore.moonParticles().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int mentions = 0;
    for (const std::string& line : log.messages())
        mentions += line.find(Yore::SmokeTexture) != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(YoreGLTest, InitAgainKeepsTheGLTexturesFlat)
{
    loadData();
    LogCapture quiet;
    yore.init();
    frameAt(140000);
    const int textures = GLTestContext::liveTextures();
    const std::size_t stars = yore.stars().size();
    for (int reload = 0; reload < 5; ++reload) {
        yore.init();
        frameAt(140000);
    }
    EXPECT_EQ(GLTestContext::liveTextures(), textures);
    EXPECT_EQ(yore.stars().size(), stars);
}

} // namespace
