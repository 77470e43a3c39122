// Render targets on a real GL context: the framebuffer per size, the viewport after bind and
// unbind, drawing into a target, the status lines, and the unusable-driver path.
#include "resources/FBOManager.h"

#include "window/GLView.h"
#include "resources/TextureManager.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

// Checks render targets by asking GL which framebuffer, attachments and viewport are current after
// a call, and by comparing the lines logged meanwhile. Binding cases register images, upload them
// and bind them by name through the texture manager, then unbind and expect the window's viewport
// back. Cases about driver answers replace the completeness query with a function of their own, so
// failures can be produced on a working driver. The texture manager is shared by the whole
// process, so it is cleared around each test.
constexpr int windowWidth = 320;
constexpr int windowHeight = 200;

std::array<GLint, 4> viewport()
{
    std::array<GLint, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

GLint boundFramebuffer()
{
    // Starts at -1 because 0 is a valid answer, the default framebuffer; a query that wrote
    // nothing can't pass for it.
    GLint fbo = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    return fbo;
}

// Asks about the framebuffer bound at the moment, so it belongs between a bind and the matching
// unbind.
GLint attachment(GLenum point)
{
    GLint name = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return name;
}

// The context is a member, so each test gets a new one before SetUp and loses it only after
// TearDown. Clearing in TearDown therefore still runs with the context alive.
class FBOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ctx.valid())
            GTEST_SKIP() << "no OpenGL context (run under xvfb-run)";
        textures.clear();
    }
    void TearDown() override { textures.clear(); }

    // Start-up as the demo does it, with the given square render targets registered first.
    void startWithTargets(const std::vector<std::pair<std::string, std::pair<int, int>>>& targets)
    {
        // The order counts: start-up first, then the images, then the upload, after which the
        // textures have the GL names that binding attaches.
        textures.startUp();
        for (const auto& [name, size] : targets)
            textures.addImage(name, createBlankImage(size.first, size.second));
        textures.uploadTextures();
    }

    TextureManager& textures = TextureManager::instance();
    GLTestContext ctx{windowWidth, windowHeight};
};

} // namespace

TEST_F(FBOTest, InitLogsTheDriverAndNothingElse)
{
    // Opened before start-up, since the lines under test are written during it.
    LogCapture log;
    textures.startUp();
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "starting up FBO manager");
    // rfind with position 0 tests for a prefix; the rest of the line depends on the driver.
    EXPECT_EQ(lines[1].rfind("Your graphics card vendor is: ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("                    renderer: ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("                     version: ", 0), 0u);
    EXPECT_TRUE(textures.fboManager()->initialised());
    EXPECT_NE(textures.fboManager()->depthTargetDepth(), 0u);
    // Creating the framebuffers must not leave one bound, or later drawing would miss the window.
    EXPECT_EQ(boundFramebuffer(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FBOTest, EachSizeBindsItsOwnFramebufferAndViewport)
{
    std::vector<std::pair<std::string, std::pair<int, int>>> targets;
    for (const int size : FBOManager::sizes)
        targets.push_back({"target_" + std::to_string(size), {size, size}});
    startWithTargets(targets);
    FBOManager& fbos = *textures.fboManager();

    for (const int size : FBOManager::sizes) {
        SCOPED_TRACE(size);
        const std::string name = "target_" + std::to_string(size);
        // A fresh capture for each size, so a warning is reported under the size that caused it.
        LogCapture log;
        textures.bindTextureFBO(name);
        EXPECT_TRUE(log.messages().empty());
        EXPECT_EQ(static_cast<GLuint>(boundFramebuffer()), fbos.framebuffer(size));
        // The texture itself is the colour attachment, so drawing lands in it without a copy,
        // while the depth buffer belongs to the framebuffer of that size.
        EXPECT_EQ(static_cast<GLuint>(attachment(GL_COLOR_ATTACHMENT0)), textures.getTexture(name)->glName());
        EXPECT_EQ(static_cast<GLuint>(attachment(GL_DEPTH_ATTACHMENT)), fbos.depthBuffer(size));
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, size, size}));

        textures.unbindFBO();
        EXPECT_EQ(boundFramebuffer(), 0);
        EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, windowWidth, windowHeight}));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FBOTest, SameSizeTargetsShareTheFramebufferAndDrawingLandsInTheTexture)
{
    startWithTargets({{"first", {64, 64}}, {"second", {64, 64}}});
    textures.bindTextureFBO("first");
    const GLint shared = boundFramebuffer();
    // Binds the second target without unbinding the first: the framebuffer stays the same and only
    // its colour attachment is exchanged.
    textures.bindTextureFBO("second");
    EXPECT_EQ(boundFramebuffer(), shared);
    EXPECT_EQ(static_cast<GLuint>(attachment(GL_COLOR_ATTACHMENT0)), textures.getTexture("second")->glName());

    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    textures.unbindFBO();

    std::vector<std::uint8_t> pixels(64 * 64 * 4);
    // Checks both textures: second must be green, and first must not, which shows it was really
    // detached before the clear. Bytes 0 and 1 are the red and green of the first pixel.
    for (const char* name : {"second", "first"}) {
        glBindTexture(GL_TEXTURE_2D, textures.getTexture(name)->glName());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const bool green = pixels[1] == 255 && pixels[0] == 0;
        EXPECT_EQ(green, std::string(name) == "second") << name;
    }
}

TEST_F(FBOTest, TargetsWithoutAFramebufferSizeAreRefused)
{
    // The first isn't square, and the other two are square but have no framebuffer of their size.
    startWithTargets({{"wide", {512, 256}}, {"odd", {100, 100}}, {"tiny", {16, 16}}});
    for (const char* name : {"wide", "odd", "tiny"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        textures.bindTextureFBO(name);
        // Exactly one line is expected, and the refusal must leave the framebuffer and viewport as
        // they were.
        EXPECT_EQ(log.messages(), std::vector<std::string>{std::string("Trying to bind texture ") + name +
                                                           " to a FBO but there is no suitable FBO available!"});
        EXPECT_EQ(boundFramebuffer(), 0);
        EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, windowWidth, windowHeight}));
    }
}

TEST_F(FBOTest, DepthTargetBindsAt1024)
{
    textures.startUp();
    FBOManager& fbos = *textures.fboManager();
    LogCapture log;
    fbos.bindDepthTextureFBO1024();
    EXPECT_TRUE(log.messages().empty());
    // The depth target has a framebuffer of its own, apart from those looked up by size.
    EXPECT_EQ(static_cast<GLuint>(boundFramebuffer()), fbos.depthTargetFbo());
    EXPECT_EQ(static_cast<GLuint>(attachment(GL_DEPTH_ATTACHMENT)), fbos.depthTargetDepth());
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 1024, 1024}));
    fbos.unbind();
}

TEST_F(FBOTest, DepthTargetFallsBackThroughTheDepthFormats)
{
    // The status answers in the order init asks: colour buffer, colour attachment, then one
    // answer per depth format tried; everything after that is complete.
    struct Case {
        int refusedFormats;
        GLint format;
    };
    const std::string noDepth = "Cannot find suitable depth texture format! Shit will probably now hit the fan...";
    for (const Case c : {Case{0, GL_DEPTH_COMPONENT24}, Case{1, GL_DEPTH_COMPONENT32}, Case{2, GL_DEPTH_COMPONENT16},
                         Case{3, 0}}) {
        SCOPED_TRACE(c.refusedFormats);
        // A separate manager, because the query has to be replaced before init runs.
        FBOManager fbos;
        int asked = 0;
        fbos.setStatusQuery([&] {
            // The first two queries give -2 and -1 and always pass. With one refusal, the third
            // query gives 0 and is refused, the fourth gives 1 and passes, so the second format,
            // 32 bits, is kept.
            const int depthTry = asked++ - 2;
            const bool refused = depthTry >= 0 && depthTry < c.refusedFormats;
            return static_cast<unsigned int>(refused ? GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT : GL_FRAMEBUFFER_COMPLETE);
        });
        LogCapture log;
        fbos.init();
        EXPECT_TRUE(fbos.initialised());
        EXPECT_EQ(log.contains(noDepth), c.format == 0);
        // When all three formats are refused, init still completes but keeps no depth texture, so
        // there is no format to query.
        if (c.format == 0) {
            EXPECT_EQ(fbos.depthTargetDepth(), 0u);
            continue;
        }
        GLint format = 0;
        glBindTexture(GL_TEXTURE_2D, fbos.depthTargetDepth());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(format, c.format);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FBOTest, StatusLinesNameTheStatusAndTheLabel)
{
    struct Case {
        GLenum status;
        const char* text;
    };
    const Case cases[] = {
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT - "},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT - "},
        {GL_FRAMEBUFFER_UNSUPPORTED, "GL_FRAMEBUFFER_UNSUPPORTED_EXT - "},
        {0x1234, "Something really fucked in FBO initialization - "},
    };
    // The edge of 128 matters, as it appears in the label at the end of each expected line.
    startWithTargets({{"target", {128, 128}}});
    FBOManager& fbos = *textures.fboManager();
    // The real framebuffer stays complete throughout; only the reported status changes. The last
    // value matches none of the named statuses and so reaches the fallback text.
    for (const Case& c : cases) {
        fbos.setStatusQuery([&c] { return static_cast<unsigned int>(c.status); });
        LogCapture log;
        textures.bindTextureFBO("target");
        EXPECT_EQ(log.messages(), std::vector<std::string>{std::string(c.text) + "bindTextureFBO128"});
    }
    // An empty function ends the made-up answers: the target is still bound, and checking it must
    // now log nothing.
    fbos.setStatusQuery({});
    LogCapture quiet;
    fbos.checkStatus("complete");
    EXPECT_TRUE(quiet.messages().empty());
    textures.unbindFBO();
}

TEST_F(FBOTest, UnusableFramebuffersAreLoggedAndEndTheRunAsAFailure)
{
    struct Case {
        GLenum status;
        std::string text;
    };
    const Case cases[] = {
        {GL_FRAMEBUFFER_UNSUPPORTED, "GL_FRAMEBUFFER_UNSUPPORTED_EXT!\nYour graphics card does not support framebuffer "
                                     "objects.\nYou either need to upgrade drivers or buy a better one\n\n"},
        {0x1234, "something strange happened\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        FBOManager fbos;
        // Marks that the handler was never called, so a missing exit can be told from an exit with
        // status 0.
        int exitStatus = -1;
        fbos.setStatusQuery([&c] { return static_cast<unsigned int>(c.status); });
        // Recording the status in place of exiting lets init return here, so the log and the state
        // it leaves can be checked.
        fbos.setExitHandler([&exitStatus](int status) { exitStatus = status; });
        LogCapture log;
        fbos.init();
        EXPECT_NE(exitStatus, -1) << "the run must end";
        EXPECT_NE(exitStatus, 0) << "a driver that can't render targets is a failure";
        const std::string text = log.text();
        // Guards the subtraction below, which would wrap around if the log were shorter than the
        // expected text. Only the end is compared, since init may log other lines first.
        ASSERT_GE(text.size(), c.text.size());
        EXPECT_EQ(text.substr(text.size() - c.text.size()), c.text);
        EXPECT_FALSE(fbos.initialised());
    }
    // Puts the default framebuffer back, whatever the abandoned init calls left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(FBOTest, UnusableFramebuffersExitTheProcessWithNonZeroStatus)
{
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // fork, so it sets up its own GL context and doesn't inherit one in use. No exit handler is
    // set in the child, so the manager's own exit path is what gets tested.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FBOManager fbos;
            fbos.setStatusQuery([] { return static_cast<unsigned int>(GL_FRAMEBUFFER_UNSUPPORTED); });
            fbos.init();
        },
        ::testing::ExitedWithCode(1), "");
}
