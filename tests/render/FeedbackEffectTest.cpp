// The feedback effect on a real GL context: content carried and reworked from frame to frame
// (exactly, through the scratch target), the uniforms and textures of the pass, the state it
// leaves, missing names, and the caustics cross-fade with its stepping.
#include "render/FeedbackEffect.h"

#include "core/math/MathUtils.h"
#include "resources/ShaderManager.h"
#include "support/GLRenderTest.h"
#include "support/LogCapture.h"
#include "GLProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace democore;

namespace {

// Drives a FeedbackEffect through its frame cycle: a white square is captured into a named target,
// apply runs the feedback program over it, and the target's texels, the GL state and the log are
// read back. The fixture supplies small images and the test shaders, and its capture, litTexels
// and square helpers turn a run into two comparable sets of texel positions. The caustics tests
// step a separate cross-fade with updateCaustics, which renders into the feedbackflow texture that
// the pass then takes as its feed. Uniform and binding checks rely on GL state outliving apply.
constexpr int windowSize = 128;
constexpr int targetSize = 64;

class FeedbackEffectTest : public GLRenderTest<windowSize, windowSize> {
protected:
    void addImages() override
    {
        // feedback_0 must keep targetSize: shiftByOneTexel derives its step from that constant,
        // and capture uses it to map one unit to one texel.
        textures.addImage("feedback_0", createBlankImage(targetSize, targetSize));
        textures.addImage("feedbackflow", createBlankImage(targetSize, targetSize));
        textures.addImage("flowtest.png", probe::solidImage(32, 128, 128, 128));
        textures.addImage("kohina1.png", probe::solidImage(32, 10, 0, 0));
        textures.addImage("kohina2.png", probe::solidImage(32, 20, 0, 0));
        textures.addImage("kohina3.png", probe::solidImage(32, 30, 0, 0));
        // Odd frames red, even frames green, so a cross-fade shows in both channels.
        for (int frame = 1; frame <= 32; ++frame) {
            const bool odd = frame % 2 == 1;
            textures.addImage(FeedbackEffect::causticsImageName(frame),
                              probe::solidImage(32, odd ? 255 : 0, odd ? 0 : 255, 0));
        }
    }
    void prepare() override
    {
        shaders.loadShaders(std::string(FIXTURE_DIR) + "/shaders/");
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The effect as a scene sets it up; with these values the test program shifts the image by
    // one texel to the right per pass and changes nothing else.
    static void shiftByOneTexel(FeedbackEffect& effect)
    {
        effect.setTargetName("feedback_0");
        // The step is a fraction of the image width: 1/64 of 64 texels is one texel.
        effect.effectSpeed = 1.0f / targetSize;
        effect.vorticity = 0.0f;
        effect.feedPower = 0.0f;
        effect.noisePower = 0.0f;
    }

    // New content for one frame: a white 4 x 4 square with its lower-left texel at (x, y).
    void capture(FeedbackEffect& effect, int x, int y)
    {
        // apply leaves its program bound, so from the second frame on the square would otherwise
        // be drawn through the feedback program instead of in plain white.
        if (shaders.current())
            shaders.unbindShader(); // the glow does this between frames
        effect.beginCapture();
        textures.resetTextureUnits();
        // Off so that the square is drawn whatever depth values are there; apply leaves the test
        // enabled.
        glDisable(GL_DEPTH_TEST);
        // One unit equals one texel, so the integer corners fall on texel edges: x = 10 and x + 4
        // = 14 light columns 10 to 13 fully, with no partial coverage.
        GLView::instance().setOrtho(static_cast<float>(targetSize), static_cast<float>(targetSize));
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2i(x, y);
        glVertex2i(x + 4, y);
        glVertex2i(x + 4, y + 4);
        glVertex2i(x, y + 4);
        glEnd();
        GLView::instance().restorePerspective();
        effect.endCapture();
    }

    // Texels of the target that are lit, as (x, y); every texel must be clearly on or off.
    static std::set<std::pair<int, int>> litTexels(const probe::Pixels& p)
    {
        std::set<std::pair<int, int>> lit;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Values from 3 to 252 would point to an image resampled between texels or
                // blended. Such a texel is reported and left out of the set, but the scan goes on.
                const int v = p.red(x, y);
                EXPECT_TRUE(v <= 2 || v >= 253) << "texel " << x << "," << y << " is " << v;
                if (v >= 253)
                    lit.insert({x, y});
            }
        return lit;
    }

    static std::set<std::pair<int, int>> square(int x0, int y0)
    {
        std::set<std::pair<int, int>> s;
        for (int y = y0; y < y0 + 4; ++y)
            for (int x = x0; x < x0 + 4; ++x)
                s.insert({x, y});
        return s;
    }

    static float uniformFloat(GLuint program, const char* name)
    {
        // Stays -1 when the uniform has no location, since glGetUniformfv then raises an error and
        // writes nothing; no value the tests expect is negative.
        float v = -1.0f;
        glGetUniformfv(program, glGetUniformLocation(program, name), &v);
        return v;
    }
    static int uniformInt(GLuint program, const char* name)
    {
        int v = -1;
        glGetUniformiv(program, glGetUniformLocation(program, name), &v);
        return v;
    }
    GLuint feedbackProgram() const { return shaders.shaders().at("feedback")->program(); }
};

TEST_F(FeedbackEffectTest, DefaultsAsConstructed)
{
    const FeedbackEffect effect;
    EXPECT_FALSE(effect.causticsMode());
    EXPECT_EQ(effect.causticsPhase(), 0.0f);
    EXPECT_EQ(effect.causticsFrame(), 1);
    EXPECT_EQ(effect.causticsTextureA(), "flowtest.png");
    EXPECT_EQ(effect.causticsTextureB(), "flowtest.png");
    EXPECT_EQ(effect.feedTexture(), "flowtest.png");
    EXPECT_EQ(effect.causticsBlend(), 0.0f);
    EXPECT_EQ(effect.targetName(), "feedback_0");
    EXPECT_EQ(effect.effectSpeed, 1.0f);
    EXPECT_EQ(effect.feedPower, 0.01f);
    EXPECT_EQ(effect.noisePower, 0.01f);
    EXPECT_EQ(effect.vorticity, 0.1f);
    EXPECT_EQ(effect.timeModifier, 1.0f);
    // The default target is uploaded, so its scratch target exists from the start.
    EXPECT_NE(effect.scratchTexture(), 0u);
}

// Reading and writing one texture in a pass smears a moving image; through the scratch target
// each pass is exactly one step of the program.
TEST_F(FeedbackEffectTest, EachPassIsExactlyOneStepFromThePreviousContent)
{
    FeedbackEffect effect;
    shiftByOneTexel(effect);
    capture(effect, 10, 20);
    for (int pass = 0; pass < 5; ++pass)
        effect.apply(0.0f);
    EXPECT_EQ(litTexels(probe::texture("feedback_0")), square(15, 20));
}

TEST_F(FeedbackEffectTest, ContentIsCarriedFromFrameToFrame)
{
    FeedbackEffect effect;
    shiftByOneTexel(effect);
    capture(effect, 10, 20); // frame 1
    effect.apply(0.01f);
    capture(effect, 40, 40); // frame 2 draws over what frame 1 left
    effect.apply(0.02f);
    capture(effect, 40, 4); // frame 3
    effect.apply(0.03f);

    // Each square has moved once for every pass since it was drawn: the first three times, 10 to
    // 13, the second twice, 40 to 42, the third once, 40 to 41. The squares do not overlap, so
    // merge drops nothing and 48 texels are expected.
    auto expected = square(13, 20);
    expected.merge(square(42, 40));
    expected.merge(square(41, 4));
    EXPECT_EQ(litTexels(probe::texture("feedback_0")), expected);
}

TEST_F(FeedbackEffectTest, PassLogsNothingAndLeavesItsProgramBound)
{
    // Read before the effect exists, so the check below covers both the constructor and
    // setTargetName, either of which may create the scratch texture.
    const GLint bound = probe::integer(GL_TEXTURE_BINDING_2D);
    FeedbackEffect effect;
    effect.setTargetName("feedback_0");
    const GLuint scratch = effect.scratchTexture();
    ASSERT_NE(scratch, 0u);
    EXPECT_TRUE(glIsTexture(scratch));
    EXPECT_EQ(probe::integer(GL_TEXTURE_BINDING_2D), bound); // creating it disturbed no binding

    LogCapture log;
    capture(effect, 0, 0);
    effect.apply(1.0f);
    effect.apply(2.0f);
    EXPECT_TRUE(log.messages().empty()) << log.text();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(effect.scratchTexture(), scratch); // made once, never per frame
    // The next user of the context inherits this program: apply does not unbind it, so plain
    // drawing afterwards needs unbindShader first, as capture does.
    EXPECT_EQ(probe::integer(GL_CURRENT_PROGRAM), static_cast<GLint>(feedbackProgram()));
    EXPECT_EQ(shaders.current(), shaders.shaders().at("feedback").get());
    EXPECT_TRUE(probe::enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_TRUE(probe::unitsReset());
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(probe::viewport(), (std::array<GLint, 4>{0, 0, windowSize, windowSize}));
}

TEST_F(FeedbackEffectTest, UniformsFollowTheParameters)
{
    struct Case {
        float timeModifier;
        float time;
        float effectTime;
    };
    // effecttime is time multiplied by timeModifier: 3.0 x 0.5 gives 1.5, and a modifier of 0
    // holds the effect at 0 even at time 123.
    for (const Case c : {Case{1.0f, 3.0f, 3.0f}, Case{0.5f, 3.0f, 1.5f}, Case{0.0f, 123.0f, 0.0f}}) {
        FeedbackEffect effect;
        effect.setTargetName("feedback_0");
        effect.timeModifier = c.timeModifier;
        effect.effectSpeed = 0.25f;
        effect.feedPower = 0.5f;
        effect.noisePower = 0.125f;
        effect.vorticity = 0.75f;
        effect.apply(c.time);
        const GLuint program = feedbackProgram();
        EXPECT_FLOAT_EQ(uniformFloat(program, "effecttime"), c.effectTime) << c.timeModifier;
        EXPECT_FLOAT_EQ(uniformFloat(program, "effectspeed"), 0.25f);
        EXPECT_FLOAT_EQ(uniformFloat(program, "feedpower"), 0.5f);
        EXPECT_FLOAT_EQ(uniformFloat(program, "noisepower"), 0.125f);
        EXPECT_FLOAT_EQ(uniformFloat(program, "vorticity"), 0.75f);
        EXPECT_EQ(uniformInt(program, "sourcetexture"), 0);
        EXPECT_EQ(uniformInt(program, "destinationtexture"), 1);
        EXPECT_EQ(uniformInt(program, "feedtexture"), 2);
        EXPECT_EQ(uniformInt(program, "randomtexture"), 3);
    }
}

TEST_F(FeedbackEffectTest, TexturesOfThePassAndTheNoiseDraw)
{
    const char* const noise[3] = {"kohina1.png", "kohina2.png", "kohina3.png"};
    std::set<int> seen;
    for (unsigned int seed = 1; seed <= 12; ++seed) {
        // A dry run of the generator: r predicts the pass's pick, and after is the second number
        // of the sequence, which must be the next one out if apply draws exactly once.
        demomath::srand(seed);
        const int r = demomath::rand() % 3;
        const int after = demomath::rand();
        seen.insert(r);

        FeedbackEffect effect;
        effect.setTargetName("feedback_0");
        // Reseeded after the effect is built, so a draw made during construction could not shift
        // the sequence.
        demomath::srand(seed);
        effect.apply(0.0f);
        EXPECT_EQ(demomath::rand(), after) << "one draw per pass";
        // The bindings outlast the pass although texturing on the units is switched off again, so
        // they can be read back here. Source and destination both end as the target itself, not
        // the scratch texture.
        EXPECT_EQ(probe::boundOn(0), probe::glNameOf("feedback_0"));
        EXPECT_EQ(probe::boundOn(1), probe::glNameOf("feedback_0"));
        EXPECT_EQ(probe::boundOn(2), probe::glNameOf("flowtest.png"));
        EXPECT_EQ(probe::boundOn(3), probe::glNameOf(noise[r])) << seed;
    }
    EXPECT_EQ(seen.size(), 3u);

    FeedbackEffect caustic;
    caustic.setTargetName("feedback_0");
    caustic.setCausticsMode(true);
    caustic.apply(0.0f);
    EXPECT_EQ(probe::boundOn(2), probe::glNameOf("feedbackflow"));
}

TEST_F(FeedbackEffectTest, MissingTargetAndProgramAreLoggedAndSkipped)
{
    {
        FeedbackEffect effect;
        effect.setTargetName("nothere");
        EXPECT_EQ(effect.scratchTexture(), 0u);
        // Green marks the untouched window: a draw that fell through to framebuffer 0 with less
        // green would lower the value read at the centre.
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        LogCapture log;
        effect.beginCapture();
        effect.endCapture();
        effect.apply(1.0f);
        effect.drawResult();
        EXPECT_TRUE(log.contains("trying to bind texture nothere that does not exist!"));
        EXPECT_TRUE(log.contains("TextureManager::bindTextureFBO - can't find image nothere"));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
        EXPECT_EQ(probe::window().at(64, 64)[1], 255); // nothing landed on the window
    }
    {
        // Without the program the pass is skipped: the content stays as it was.
        FeedbackEffect effect;
        shiftByOneTexel(effect);
        capture(effect, 30, 30);
        // Only the program goes away; the target keeps the captured square, which a pass that ran
        // would have moved to column 31.
        shaders.releaseAll();
        LogCapture log;
        effect.apply(1.0f);
        EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot find shader feedback!"});
        EXPECT_EQ(litTexels(probe::texture("feedback_0")), square(30, 30));
    }
}

TEST_F(FeedbackEffectTest, CausticsModeSwitching)
{
    FeedbackEffect effect;
    effect.setCausticsMode(false); // off -> off: nothing
    EXPECT_FALSE(effect.causticsMode());
    EXPECT_EQ(effect.feedTexture(), "flowtest.png");

    effect.setCausticsMode(true);
    EXPECT_TRUE(effect.causticsMode());
    EXPECT_EQ(effect.feedTexture(), "feedbackflow");
    EXPECT_EQ(effect.causticsTextureA(), "cau_001.jpg");
    EXPECT_EQ(effect.causticsTextureB(), "cau_002.jpg");
    EXPECT_EQ(effect.causticsBlend(), 0.0f);

    // The first image change comes on call 51, so 70 calls leave the effect on frame 2 and partway
    // into a fade, where a reset would show in the values compared below.
    for (int i = 0; i < 70; ++i)
        effect.updateCaustics();
    const float phase = effect.causticsPhase();
    const float blend = effect.causticsBlend();
    effect.setCausticsMode(true); // on -> on: the cross-fade is not reset
    EXPECT_EQ(effect.causticsFrame(), 2);
    EXPECT_EQ(effect.causticsTextureA(), "cau_002.jpg");
    EXPECT_EQ(effect.causticsPhase(), phase);
    EXPECT_EQ(effect.causticsBlend(), blend);

    effect.setCausticsMode(false);
    EXPECT_FALSE(effect.causticsMode());
    EXPECT_EQ(effect.causticsTextureA(), "flowtest.png");
    EXPECT_EQ(effect.causticsTextureB(), "flowtest.png");
    EXPECT_EQ(effect.feedTexture(), "flowtest.png");
    EXPECT_EQ(effect.causticsPhase(), phase); // phase and frame are kept
    EXPECT_EQ(effect.causticsFrame(), 2);

    effect.setCausticsMode(true); // back on restarts the pair, not the phase
    // After switching back, texture A is image 1 while causticsFrame is still 2, so the counter
    // does not always name the image in use.
    EXPECT_EQ(effect.causticsTextureA(), "cau_001.jpg");
    EXPECT_EQ(effect.causticsPhase(), phase);
    EXPECT_EQ(effect.causticsFrame(), 2);
}

TEST_F(FeedbackEffectTest, CausticsImageNames)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "cau_001.jpg"}, {9, "cau_009.jpg"}, {10, "cau_010.jpg"}, {32, "cau_032.jpg"}};
    for (const auto& [frame, name] : cases)
        EXPECT_EQ(FeedbackEffect::causticsImageName(frame), name);
}

// From a fresh start every image is shown for 50 steps and the 32 images go round.
TEST_F(FeedbackEffectTest, CausticsStepping)
{
    FeedbackEffect effect;
    effect.setCausticsMode(true);
    // The phase advances by about 0.01 a call and the image changes at about 0.5. Fifty float
    // additions end just short of that, hence the open range 0.49 to 0.5 and the change only on
    // call 51.
    for (int i = 0; i < 50; ++i)
        effect.updateCaustics();
    EXPECT_EQ(effect.causticsFrame(), 1);
    EXPECT_LT(effect.causticsPhase(), 0.5f);
    EXPECT_GT(effect.causticsPhase(), 0.49f);
    EXPECT_FLOAT_EQ(effect.causticsBlend(), 2.0f * effect.causticsPhase());

    effect.updateCaustics(); // the 51st
    EXPECT_EQ(effect.causticsFrame(), 2);
    EXPECT_EQ(effect.causticsTextureA(), "cau_002.jpg");
    EXPECT_EQ(effect.causticsTextureB(), "cau_003.jpg");
    EXPECT_GT(effect.causticsPhase(), 0.0f);
    EXPECT_LE(effect.causticsPhase(), 0.5f);

    struct Expect {
        int frame;
        std::string a, b;
    };
    // Keys are step numbers, not frames: up to 32 they agree, then step 33 is frame 1 again. Step
    // 32 is the seam, where image 32 fades into image 1.
    const std::map<int, Expect> checks = {
        {9, {9, "cau_009.jpg", "cau_010.jpg"}},
        {32, {32, "cau_032.jpg", "cau_001.jpg"}},
        {33, {1, "cau_001.jpg", "cau_002.jpg"}},
        {34, {2, "cau_002.jpg", "cau_003.jpg"}},
    };
    // Step n (counting frame 2 as step 2) happens on call 50·(n − 1) + 1.
    int calls = 51;
    // Each round makes 49 calls that must change nothing and a 50th that must change the frame;
    // step 3 thus falls on call 101 and step 34 on call 1651.
    for (int step = 3; step <= 34; ++step) {
        const int before = effect.causticsFrame();
        for (int i = 0; i < 49; ++i)
            effect.updateCaustics();
        ASSERT_EQ(effect.causticsFrame(), before) << "too early at step " << step;
        effect.updateCaustics();
        calls += 50;
        ASSERT_NE(effect.causticsFrame(), before) << "no step after " << calls << " calls";
        if (const auto it = checks.find(step); it != checks.end()) {
            EXPECT_EQ(effect.causticsFrame(), it->second.frame) << step;
            EXPECT_EQ(effect.causticsTextureA(), it->second.a) << step;
            EXPECT_EQ(effect.causticsTextureB(), it->second.b) << step;
        }
    }
}

TEST_F(FeedbackEffectTest, CausticsRenderTheCrossFade)
{
    FeedbackEffect effect;
    effect.setCausticsMode(true);
    LogCapture log;
    for (int i = 0; i < 30; ++i)
        effect.updateCaustics();
    EXPECT_TRUE(log.messages().empty()) << log.text();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // cau_001 (red) fading into cau_002 (green).
    const float blend = effect.causticsBlend();
    // 30 calls x 0.01 give a phase of 0.3 and a blend of 0.6, so red should read 255 x 0.4 = 102
    // and green 255 x 0.6 = 153, with 2 levels allowed for rounding.
    EXPECT_NEAR(blend, 0.6f, 1e-4f);
    const auto flow = probe::texture("feedbackflow");
    EXPECT_NEAR(flow.at(32, 32)[0], 255.0f * (1.0f - blend), 2.0f);
    EXPECT_NEAR(flow.at(32, 32)[1], 255.0f * blend, 2.0f);

    // Unlike apply, updateCaustics leaves additive blending on and the depth test off, so whatever
    // is drawn next has to set both for itself.
    EXPECT_TRUE(probe::enabled(GL_BLEND));
    EXPECT_EQ(probe::integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(probe::integer(GL_BLEND_DST), GL_ONE);
    EXPECT_FALSE(probe::enabled(GL_DEPTH_TEST));
    EXPECT_EQ(probe::integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(probe::viewport(), (std::array<GLint, 4>{0, 0, windowSize, windowSize}));
    EXPECT_EQ(probe::matrix(GL_PROJECTION_MATRIX), probe::perspective());
}

TEST_F(FeedbackEffectTest, CausticsOffChangesAndDrawsNothing)
{
    FeedbackEffect effect;
    // The opposite of what an active update leaves behind, so a change to either state would show.
    // The 60 calls go past call 51, where an active fade would already have changed image.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < 60; ++i)
        effect.updateCaustics();
    EXPECT_EQ(effect.causticsPhase(), 0.0f);
    EXPECT_EQ(effect.causticsFrame(), 1);
    EXPECT_EQ(effect.causticsBlend(), 0.0f);
    EXPECT_EQ(effect.causticsTextureA(), "flowtest.png");
    EXPECT_FALSE(probe::enabled(GL_BLEND));
    EXPECT_TRUE(probe::enabled(GL_DEPTH_TEST));
    EXPECT_EQ(probe::texture("feedbackflow").at(32, 32)[0], 0);
}

} // namespace
