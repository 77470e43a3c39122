// The meadow scene on a real GL context with the demo's own script, images, shaders and font:
// it names nothing the data set lacks, it can be initialised again and again without growing,
// each part sets its own feedback and wind, the caustics stay on once switched on, and a script
// without its cues leaves the scene dark, not dead.
#include "scenes/Zived.h"

#include "sync/SyncManager.h"
#include "resources/FontManager.h"
#include "resources/ResourceBlocks.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "script/Params.h"
#include "support/SceneGLTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <malloc.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace democore;

namespace {

constexpr int Width = 320;
constexpr int Height = 180;
constexpr int SceneStart = 75000;
constexpr int SceneLength = 59000;

class ZivedScene : public SceneGLTest<Width, Height> {
protected:
    void SetUp() override
    {
        SceneGLTest::SetUp();
        if (IsSkipped())
            return;
        TextureManager& textures = TextureManager::instance();
        textures.clear();
        ShaderManager::instance().releaseAll();
        FontManager::instance().clear();
        Params::instance().reset();
        ResourceBlocks::loadScript("data/script.txt");
        textures.startUp();
        textures.loadImages();
        FontManager::instance().addFont("debugfont", "data/fonts/testi.fnt", "testi_0.png");
        textures.uploadTextures();
        ShaderManager::instance().loadShaders();
    }

    // A few 10 ms steps up to time t, then one frame, as the timeline would run them.
    void frameAt(Zived& scene, int t, int steps = 3)
    {
        updateTo(scene, t, steps);
        glViewport(0, 0, Width, Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.draw();
    }

    // The updates of a frame without its drawing.
    static void updateTo(Zived& scene, int t, int steps = 3)
    {
        for (int i = steps - 1; i >= 0; --i) {
            const int now = t - 10 * i;
            SyncManager::instance().clock().set(now);
            scene.setPosition(static_cast<float>(now - SceneStart) / static_cast<float>(SceneLength));
            scene.update();
        }
    }

    static float meanBrightness()
    {
        std::vector<unsigned char> pixels(Width * Height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        double sum = 0.0;
        for (unsigned char v : pixels)
            sum += v;
        return static_cast<float>(sum / static_cast<double>(pixels.size()));
    }
};

TEST_F(ZivedScene, FindsEverythingItNamesInTheDemoData)
{
    LogCapture log;
    Zived scene;
    scene.init();
    // Every part: the fade-in with a flash, grass, the cut into the caustics, the flowers with
    // the first stanza, grass with the second, and the fade-out.
    for (int t : {75500, 84100, 95000, 106200, 112000, 125000, 133500})
        frameAt(scene, t);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const std::string& line : log.messages()) {
        EXPECT_EQ(line.find("Cannot find"), std::string::npos) << line;
        EXPECT_EQ(line.find("trying to get"), std::string::npos) << line;
        EXPECT_EQ(line.find("text file"), std::string::npos) << line;
    }
    EXPECT_EQ(scene.meadow().flowers().size(), static_cast<std::size_t>(Params::instance().getInt("zived", "flowercount")));
    EXPECT_EQ(scene.text().lines().size(), 8u);
    EXPECT_FALSE(scene.wind().particles().empty());
}

TEST_F(ZivedScene, InitialisingAgainReplacesEverythingWithoutGrowing)
{
    Zived scene;
    scene.init();
    frameAt(scene, 112000);
    // The first rounds settle the allocator's pools and the GL driver's caches.
    for (int i = 0; i < 2; ++i) {
        scene.init();
        frameAt(scene, 112000);
    }
    glFinish();
    const int textures = GLTestContext::liveTextures();
    const std::size_t flowers = scene.meadow().flowers().size();
    const std::size_t stalks = scene.meadow().timothies().size();
    // The software GL driver keeps megabytes of drawn frames in flight and lets them go when it
    // likes, so the reloads measured are updated but not drawn, and the caustics' drawing in
    // the update is finished before the heap is read: the heap then holds the scene's own
    // data. A meadow with its wind weighs about 2.5 MB; one leaked per reload would add 25 MB.
    const std::size_t heap = mallinfo2().uordblks;
    for (int i = 0; i < 10; ++i) {
        scene.init();
        updateTo(scene, 112000);
        glFinish();
    }
    EXPECT_LT(mallinfo2().uordblks, heap + 1024 * 1024);
    EXPECT_EQ(GLTestContext::liveTextures(), textures);
    EXPECT_EQ(scene.meadow().flowers().size(), flowers);
    EXPECT_EQ(scene.meadow().timothies().size(), stalks);
    EXPECT_EQ(scene.text().lines().size(), 8u);
    EXPECT_LE(scene.wind().particles().size(), 3u) << "the wind starts again from nothing";
    // And the reloaded scene still draws.
    frameAt(scene, 112000);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ZivedScene, EachPartSetsItsFeedbackAndWindAndTheCausticsStayOn)
{
    Params& params = Params::instance();
    Zived scene;
    scene.init();
    struct Part {
        int time;
        const char* set;
        bool grass;
        bool caustics;
    };
    // Grass, flowers with caustics, grass again, the end, and a seek back before the caustics.
    for (const Part& part : {Part{100000, "2", true, false}, Part{107000, "3", false, true},
                             Part{121000, "4", true, true}, Part{133900, "4", true, true},
                             Part{80000, "1", false, true}}) {
        SCOPED_TRACE(part.time);
        frameAt(scene, part.time);
        const FeedbackEffect* effect = scene.feedbackEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->causticsMode(), part.caustics);
        EXPECT_EQ(effect->feedPower, params.getFloat("zived", std::string("feedpower") + part.set));
        EXPECT_EQ(effect->vorticity, params.getFloat("zived", std::string("vorticity") + part.set));
        EXPECT_EQ(scene.wind().usesFixedColor(), part.grass);
        EXPECT_EQ(scene.wind().pointSize(), part.grass ? 2.5f : 1.0f);
    }
}

TEST_F(ZivedScene, MissingCuesAndValuesLeaveTheSceneDarkButRunning)
{
    SyncManager::instance().clear();
    Params::instance().reset();
    LogCapture log;
    Zived scene;
    scene.init();
    for (int t : {80000, 95000, 112000})
        frameAt(scene, t);
    EXPECT_TRUE(log.contains("Cannot find triggers kukkascenechange!"));
    EXPECT_TRUE(log.contains("Cannot find event kukkafadein!"));
    EXPECT_TRUE(log.contains("trying to get int \"flowercount\" from params though it doesn't exist!"));
    // Never faded in: the black quad covers the frame.
    EXPECT_LT(meanBrightness(), 0.5f);
}

TEST_F(ZivedScene, DrawBeforeInitDrawsNothing)
{
    Zived scene;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.draw();
    EXPECT_EQ(meanBrightness(), 0.0f);
}

} // namespace
