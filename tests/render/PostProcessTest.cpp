// The glow chain on a real GL context: what a frame leaves behind, how far the glow spreads a
// bright spot, the exponent and blur-radius steps, and missing targets and programs.
#include "render/PostProcess.h"

#include "render/DrawHelpers.h"
#include "resources/FBOManager.h"
#include "resources/ShaderManager.h"
#include "support/GLRenderTest.h"
#include "support/LogCapture.h"
#include "GLProbe.h"

#include <gtest/gtest.h>

#include <map>

using namespace democore;

namespace {

// Runs the glow chain on a 2048 target and reads back the window, the GL state, the log and the
// uniforms of the programs that ran. The usual order is drawSpot, which clears target 0 and leaves
// it bound, then glow or blur, which draws to the window and leaves framebuffer 0 bound. The
// PostProcess instance is shared by the tests, while targets and programs come from the fixture.
// Tests that look at a program's used flag reload the shaders first, and those comparing
// brightness clear the window between frames.
constexpr int windowSize = 256;

class PostProcessTest : public GLRenderTest<windowSize, windowSize> {
protected:
    void addImages() override
    {
        // Of the four names targetName can give, only the one for index 0 exists as an image here;
        // the smaller sizes are the reductions the glow works through.
        for (const auto& [name, size] : std::vector<std::pair<std::string, int>>{
                 {"postprocess_2048", 2048}, {"postprocess_1024", 1024}, {"postprocess_512", 512},
                 {"postprocess_256", 256}, {"postprocess_256_2", 256}, {"postprocess_128", 128},
                 {"postprocess_128_2", 128}, {"postprocess_64", 64}})
            textures.addImage(name, createBlankImage(size, size));
    }
    void prepare() override
    {
        shaders.loadShaders(std::string(FIXTURE_DIR) + "/shaders/");
        clearWindow();
    }

    static void clearWindow()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A scene's frame: a grey square of the given brightness in the middle of target 0.
    void drawSpot(float brightness, float half = 0.05f)
    {
        // No endTarget follows, so the target is still bound on return; a pass such as glow must
        // run before window pixels are read.
        post.beginTarget(0, true);
        textures.resetTextureUnits();
        glDisable(GL_DEPTH_TEST);
        // Unit-square coordinates keep the spot at the same relative place in the 2048 target and
        // the 256 window: 0.45 to 0.55 is 115.2 to 140.8 in window columns.
        GLView::instance().setOrtho(1.0f, 1.0f);
        glColor3f(brightness, brightness, brightness);
        glBegin(GL_QUADS);
        glVertex2f(0.5f - half, 0.5f - half);
        glVertex2f(0.5f + half, 0.5f - half);
        glVertex2f(0.5f + half, 0.5f + half);
        glVertex2f(0.5f - half, 0.5f + half);
        glEnd();
        GLView::instance().restorePerspective();
    }

    // Red summed along the middle row over window columns [from, to).
    static int rowLight(const probe::Pixels& p, int from, int to)
    {
        int sum = 0;
        for (int x = from; x < to; ++x)
            sum += p.red(x, windowSize / 2);
        return sum;
    }

    static float uniform(const std::string& program, const char* name)
    {
        // Uniforms are program state, so after several passes this reads what the last one set.
        const GLuint id = ShaderManager::instance().shaders().at(program)->program();
        float v = -1.0f;
        glGetUniformfv(id, glGetUniformLocation(id, name), &v);
        return v;
    }

    PostProcess& post = PostProcess::instance();
};

TEST_F(PostProcessTest, TargetNamesByIndex)
{
    // The suffix is one more than the index, index 0 has none, and values outside 0 to 3, negative
    // ones included, give an empty name.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "postprocess_2048"}, {1, "postprocess_2048_2"}, {2, "postprocess_2048_3"},
        {3, "postprocess_2048_4"}, {4, ""}, {7, ""}, {-1, ""}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(PostProcess::targetName(index), name) << index;
}

TEST_F(PostProcessTest, GlowFrameLogsNothingAndLeavesThePromisedState)
{
    LogCapture log;
    drawSpot(1.0f);
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(textures.fboManager()->framebuffer(2048)));
    EXPECT_EQ(probe::viewport(), (std::array<GLint, 4>{0, 0, 2048, 2048}));
    post.glow(0, 4, 0.05f, 0.05f, 1.0f, 2.0f, true);

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(log.messages().empty()) << log.text();
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_FALSE(probe::enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(probe::depthWrites());
    EXPECT_EQ(probe::integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(shaders.current(), nullptr);
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(probe::viewport(), (std::array<GLint, 4>{0, 0, windowSize, windowSize}));
    EXPECT_TRUE(probe::unitsReset());
    EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), probe::perspective());
}

// glowsteps = 2000000000 in the script held one frame for ever: the chain runs at most
// MaxBlurSteps and says so once, not at every frame.
TEST_F(PostProcessTest, HugeStepCountIsCutAndLoggedOnce)
{
    LogCapture log;
    drawSpot(1.0f);
    // Two frames with the same huge count under one LogCapture: the second must stay silent. The
    // exact list also requires that the limit itself, 64, passes without a message and that a
    // negative count is neither raised to 0 nor reported.
    post.glow(0, 2000000000, 0.05f, 0.05f, 1.0f, 2.0f, true);
    post.glow(0, 2000000000, 0.05f, 0.05f, 1.0f, 2.0f, true);
    EXPECT_EQ(post.boundedSteps(PostProcess::MaxBlurSteps), PostProcess::MaxBlurSteps);
    EXPECT_EQ(post.boundedSteps(-3), -3) << "no steps at all, as before";
    EXPECT_EQ(log.messages(), std::vector<std::string>{"glow steps 2000000000 cut to 64"});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The spot covers window columns 115..140; the glow is measured just outside it.
TEST_F(PostProcessTest, GlowSpreadsLightAroundABrightSpot)
{
    struct Case {
        int steps;
        bool combine;
    };
    std::map<std::pair<int, bool>, probe::Pixels> frames;
    // Exponent 0 keeps the exponent program out, so these frames differ only in blur steps and in
    // whether the sharp image is combined in.
    for (const Case c : {Case{0, true}, Case{6, true}, Case{6, false}}) {
        clearWindow();
        drawSpot(1.0f);
        post.glow(0, c.steps, 0.05f, 0.05f, 1.0f, 0.0f, c.combine);
        frames[{c.steps, c.combine}] = probe::window();
    }
    const auto& sharp = frames[{0, true}];
    const auto& glowing = frames[{6, true}];
    const auto& glowOnly = frames[{6, false}];

    // The sharp image comes through the combine at full strength.
    EXPECT_GE(sharp.red(128, 128), 250);
    EXPECT_GE(glowing.red(128, 128), 250);
    // Unblurred, the 128 reduction barely reaches past the edge; blurred, it lights a wide ring.
    const int ringUnblurred = rowLight(sharp, 150, 180);
    const int ringBlurred = rowLight(glowing, 150, 180);
    // Both limits cover 30 columns starting 10 past the spot's edge at 140: under 30 means less
    // than one level per column on average, over 300 more than ten.
    EXPECT_LT(ringUnblurred, 30);
    EXPECT_GT(ringBlurred, 300);
    EXPECT_GT(rowLight(glowing, 80, 106), 300); // both sides
    // Without the combine only the glow is drawn: dimmer in the middle than the sharp spot.
    EXPECT_LT(glowOnly.red(128, 128), 250);
    EXPECT_GT(glowOnly.red(128, 128), 0);
    // The ring is made of glow, not of the sharp image, so dropping the combine may not cost it
    // more than half its light.
    EXPECT_GT(rowLight(glowOnly, 150, 180), ringBlurred / 2);
    // Far away nothing.
    EXPECT_EQ(glowing.red(5, 128), 0);
    EXPECT_EQ(glowing.red(250, 128), 0);
}

TEST_F(PostProcessTest, ExponentProgramOnlyAboveTheThreshold)
{
    // The threshold lies between the two middle values: 0.00001 still counts as no exponent,
    // 0.00002 runs the program.
    const std::vector<std::pair<float, bool>> cases = {{0.0f, false}, {0.00001f, false}, {0.00002f, true}, {2.0f, true}};
    for (const auto& [exponent, used] : cases) {
        shaders.loadShaders(std::string(FIXTURE_DIR) + "/shaders/"); // fresh "used" flags
        drawSpot(1.0f);
        LogCapture quiet;
        post.glow(0, 1, 0.05f, 0.05f, 1.0f, exponent, true);
        EXPECT_EQ(shaders.shaders().at("postprocess_exp")->isUsed(), used) << exponent;
        if (used) {
            EXPECT_FLOAT_EQ(uniform("postprocess_exp", "expfactor"), exponent);
        }
    }
}

TEST_F(PostProcessTest, ExponentShapesTheGlow)
{
    const auto glowOf = [&](float exponent) {
        clearWindow();
        // Half brightness, since 1.0 squared would stay 1.0 and show no difference: 0.5 squared is
        // 0.25, half of the linear value. A linear sum of 1000 therefore has to become 400 to 600
        // with exponent 2.
        drawSpot(0.5f);
        post.glow(0, 4, 0.05f, 0.05f, 1.0f, exponent, false);
        return rowLight(probe::window(), 100, 156);
    };
    const int linear = glowOf(0.0f);
    const int squared = glowOf(2.0f);
    EXPECT_GT(linear, 0);
    EXPECT_NEAR(static_cast<double>(squared), linear / 2.0, linear * 0.1);
}

TEST_F(PostProcessTest, BlurRadiusGrowsWithTheStep)
{
    struct Case {
        int steps;
        float lastT; // t of the last pass; -1: no blur pass runs
    };
    // Pass i of n uses t = i / n, so the last of 4 passes has t = 0.75, and a single pass has t =
    // 0 and runs both blur programs with a zero scale.
    for (const Case c : {Case{0, -1.0f}, Case{1, 0.0f}, Case{4, 0.75f}}) {
        shaders.loadShaders(std::string(FIXTURE_DIR) + "/shaders/");
        drawSpot(1.0f);
        post.glow(0, c.steps, 0.2f, 0.4f, 0.7f, 0.0f, true);
        const bool ran = c.lastT >= 0.0f;
        EXPECT_EQ(shaders.shaders().at("postprocess_blurx")->isUsed(), ran) << c.steps;
        EXPECT_EQ(shaders.shaders().at("postprocess_blury")->isUsed(), ran) << c.steps;
        if (ran) {
            // For 4 steps the expected scales are 0.75 x 0.2 = 0.15 in x and 0.75 x 0.4 = 0.3 in
            // y; the two radii differ, so swapped axes would fail.
            EXPECT_FLOAT_EQ(uniform("postprocess_blurx", "blurscale"), c.lastT * 0.2f);
            EXPECT_FLOAT_EQ(uniform("postprocess_blury", "blurscale"), c.lastT * 0.4f);
            EXPECT_FLOAT_EQ(uniform("postprocess_blury", "bluralpha"), 0.7f);
        }
    }
}

TEST_F(PostProcessTest, UnknownTargetIndexBindsAndClearsNothing)
{
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    LogCapture log;
    post.beginTarget(7, true);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"TextureManager::bindTextureFBO - can't find image "});
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(probe::window().at(10, 10)[1], 255); // the window was not cleared instead
    post.endTarget();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PostProcessTest, MissingProgramsAreLoggedAndTheFrameSurvives)
{
    shaders.releaseAll();
    // The spot is drawn with fixed-function calls, so it reaches target 0 even with no programs
    // loaded; exponent 2 and 2 steps make the glow ask for all four programs.
    drawSpot(1.0f);
    LogCapture log;
    post.glow(0, 2, 0.05f, 0.05f, 1.0f, 2.0f, true);
    for (const char* name : {"postprocess_exp", "postprocess_blurx", "postprocess_blury", "postprocess_glowcombine"})
        EXPECT_TRUE(log.contains(std::string("Cannot find shader ") + name + "!")) << name;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_TRUE(probe::depthWrites());
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    // Without its program the combine would multiply the images: it is skipped.
    EXPECT_EQ(probe::window().red(128, 128), 0);
}

TEST_F(PostProcessTest, MissingReductionTargetIsLoggedAndSkipped)
{
    // Rebuilds the texture set with target 0 alone, so drawSpot still works but the first
    // reduction, 1024, has nowhere to go.
    textures.clear();
    LogCapture quiet;
    textures.startUp();
    textures.addImage("postprocess_2048", createBlankImage(2048, 2048));
    textures.uploadTextures();
    drawSpot(1.0f);
    LogCapture log;
    post.glow(0, 1, 0.05f, 0.05f, 1.0f, 0.0f, true);
    EXPECT_TRUE(log.contains("TextureManager::bindTextureFBO - can't find image postprocess_1024"));
    EXPECT_TRUE(log.contains("trying to bind texture postprocess_128 that does not exist!"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    // The sharp spot exists in target 0, yet the window stays black: with the glow texture missing
    // the final draw is skipped whole, sharp image included.
    EXPECT_EQ(probe::window().red(128, 128), 0);
}

TEST_F(PostProcessTest, FurtherPassesLeaveTheWindowBound)
{
    drawSpot(1.0f);
    post.blur(0, 3, 0.05f, 0.05f, 1.0f, 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(probe::integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_GE(probe::window().red(128, 128), 250);
    EXPECT_GT(rowLight(probe::window(), 150, 180), 100);

    clearWindow();
    // With GL_ONE the spot reaches the black window at full strength even though the colour's
    // alpha is 0.5.
    post.overlay(0, demomath::Color4(1.0f, 1.0f, 1.0f, 0.5f), GL_ONE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_TRUE(probe::depthWrites());
    EXPECT_GE(probe::window().red(128, 128), 250);

    clearWindow();
    // false keeps the spot drawn at the top of the test; clearing target 0 would leave invert no
    // spot to turn black.
    post.beginTarget(0, false);
    post.invert(0, 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(probe::integer(GL_CURRENT_PROGRAM), 0);
    const auto inverted = probe::window();
    EXPECT_EQ(inverted.red(128, 128), 0);  // the white spot turned black
    EXPECT_EQ(inverted.red(10, 10), 255);  // and the black around it white
}

} // namespace
