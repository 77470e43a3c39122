// The real window and context under X (Xvfb in CI): the pixel format, the multisample fallback,
// the GL state the view sets up, resizing, full screen, the close request and a provoked failure.
#include "window/GLView.h"
#include "window/DisplayModes.h"
#include "window/DrawingScale.h"
#include "window/GLWindow.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using democore::GLWindow;
using democore::GLView;
using democore::WindowEvent;

namespace {

// Gives each test its own window and collects the messages it reports. SDL's video subsystem is
// held for the whole test, apart from whatever the window does with it, and the GL helpers read
// the current context, so they are of use only after createWindow() has succeeded.
class GLWindowTest : public testing::Test {
protected:
    // A skip here leaves out the test body, but TearDown() still runs, with a window that was
    // never created and holdsDisplay still false.
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        // Stay connected while windows come and go: a bare Xvfb resets when its last client
        // leaves and refuses the next one for a moment.
        holdsDisplay = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        window.setMessageHandler([this](const std::string&, const std::string& text) { messages.push_back(text); });
    }

    int glInt(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    int sdlAttribute(SDL_GLattr attribute)
    {
        int value = -1;
        SDL_GL_GetAttribute(attribute, &value);
        return value;
    }

    // The window goes first, while the video subsystem is still held. Tests that already called
    // kill() get a second call here, so kill() has to bear being repeated.
    void TearDown() override
    {
        window.kill();
        if (holdsDisplay)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Set only when SDL_InitSubSystem succeeded, so that each quit is paired with an init; SDL
    // counts them.
    bool holdsDisplay = false;
    GLWindow window;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(GLWindowTest, WindowedContextHasTheRequestedFormat)
{
    // The arguments are width, height, colour bits, full screen, always on top, samples and
    // refresh rate. The first message is printed on failure, if there is one.
    ASSERT_TRUE(window.createWindow(320, 240, 32, false, false, 4, 60)) << (messages.empty() ? "" : messages[0]);
    ASSERT_NE(window.handle(), nullptr);
    EXPECT_EQ(window.width(), 320);
    EXPECT_EQ(window.height(), 240);
    EXPECT_FALSE(window.isFullscreen());

    int w = 0, h = 0;
    SDL_GetWindowSize(window.handle(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    const Uint32 flags = SDL_GetWindowFlags(window.handle());
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(flags & SDL_WINDOW_ALWAYS_ON_TOP);

    EXPECT_EQ(sdlAttribute(SDL_GL_DOUBLEBUFFER), 1);
    EXPECT_EQ(sdlAttribute(SDL_GL_RED_SIZE), 8);
    EXPECT_EQ(sdlAttribute(SDL_GL_ALPHA_SIZE), 8);
    // A minimum, since the driver may give a deeper buffer than was asked for.
    EXPECT_GE(sdlAttribute(SDL_GL_DEPTH_SIZE), 16);
    int major = 0, minor = 0;
    ASSERT_EQ(std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &major, &minor), 2);
    // Major and minor are folded into one number, so 2.1 gives 21 and 4.6 gives 46.
    EXPECT_GE(major * 10 + minor, 21);
    // The view relies on fixed-function state such as the projection matrix and the shade model,
    // which a core profile lacks. A mask of 0 passes as well.
    EXPECT_EQ(sdlAttribute(SDL_GL_CONTEXT_PROFILE_MASK) & SDL_GL_CONTEXT_PROFILE_CORE, 0);

    // Whatever the probe settled on is what the context has.
    EXPECT_TRUE(std::set<int>({0, 2, 4}).count(window.samples()));
    EXPECT_EQ(glInt(GL_SAMPLE_BUFFERS), window.samples() > 0 ? 1 : 0);
    EXPECT_TRUE(messages.empty());

    EXPECT_TRUE(window.kill());
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_EQ(window.glContext(), nullptr);
}

TEST_F(GLWindowTest, MultisampleFallsBackToTwoThenNone)
{
    struct Case {
        std::set<int> available;
        int expected;
    };
    // Each set stands for the sample counts the machine offers. With {2} the request for 4 is
    // refused and 2 is taken; with the empty set both fail and the plain format with 0 samples is
    // left.
    for (const Case& c : {Case{{4, 2}, 4}, Case{{2}, 2}, Case{{}, 0}}) {
        GLWindow probed;
        probed.setMessageHandler([this](const std::string&, const std::string& text) { messages.push_back(text); });
        probed.setSampleProbe([&](int samples) { return c.available.count(samples) > 0; });
        ASSERT_TRUE(probed.createWindow(128, 128, 32, false, false, 4, 60));
        // The extension query needs a current context, so it can only come after createWindow().
        if (!SDL_GL_ExtensionSupported("GL_ARB_multisample"))
            GTEST_SKIP() << "no multisample extension: always the plain format";
        EXPECT_EQ(probed.samples(), c.expected);
        EXPECT_EQ(glInt(GL_SAMPLE_BUFFERS), c.expected > 0 ? 1 : 0) << "expected " << c.expected;
        if (c.expected > 0) {
            // GL may round a sample count up, so more than the expected number is fine.
            EXPECT_GE(glInt(GL_SAMPLES), c.expected);
        }
        probed.kill();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(GLWindowTest, ViewInitSetsTheStartingGLState)
{
    ASSERT_TRUE(window.createWindow(320, 240, 32, false, false, 4, 60));
    // init() sets GL state, so it has to follow createWindow(), which supplies the context.
    ASSERT_TRUE(GLView::instance().init(window.width(), window.height()));

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glInt(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(glInt(GL_SHADE_MODEL), GL_SMOOTH);
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_FLOAT_EQ(clearDepth, 1.0f);
    for (GLenum hint : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT})
        EXPECT_EQ(glInt(hint), GL_NICEST) << hint;
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL returns the viewport as x, y, width, height, so the size is in elements 2 and 3.
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // The matrix is stored by columns: element 5 scales y and element 0 scales x. For 320 x 240
    // the x scale is 2.414214 * 240 / 320, about 1.8107.
    EXPECT_NEAR(projection[5], 2.414214f, 1e-4f);          // 1 / tan(45 deg / 2)
    EXPECT_NEAR(projection[0], 2.414214f * 0.75f, 1e-4f);  // over the 4:3 aspect
    // This is -2 * far * near / (far - near) with near 0.1 and far 1000, about -0.20002, so it
    // pins both clip planes.
    EXPECT_NEAR(projection[14], -0.2f * 1000.0f / 999.9f, 1e-4f);
    // GL keeps an error flag until it is read, so this also catches an error raised earlier,
    // during init().
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLWindowTest, ResizeEventsResizeTheViewMinimiseKeepsTheSize)
{
    ASSERT_TRUE(window.createWindow(320, 240, 32, false, false, 0, 60));
    // Starts the view at another size, so the checks below can pass only if the event reached it.
    GLView::instance().init(320, 240);

    // The event is handed straight to handleEvent(), so the test does not wait on the window
    // system to deliver a resize.
    WindowEvent resize;
    resize.type = WindowEvent::Type::Resize;
    resize.width = 200;
    resize.height = 100;
    EXPECT_TRUE(window.handleEvent(resize));
    EXPECT_EQ(window.width(), 200);
    EXPECT_EQ(window.height(), 100);
    EXPECT_EQ(GLView::instance().width(), 200);
    EXPECT_EQ(GLView::instance().height(), 100);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);

    // The size must stay at the 200 x 100 of the resize above, not return to the 320 x 240 the
    // window was created with.
    WindowEvent minimise;
    minimise.type = WindowEvent::Type::Minimise;
    EXPECT_TRUE(window.handleEvent(minimise));
    EXPECT_EQ(window.width(), 200);
    EXPECT_EQ(window.height(), 100);
}

TEST_F(GLWindowTest, AlwaysOnTopAndCaption)
{
    ASSERT_TRUE(window.createWindow(160, 120, 32, false, true, 0, 60));
    EXPECT_TRUE(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_ALWAYS_ON_TOP);
    EXPECT_TRUE(window.isAlwaysOnTop());
    window.setText("time = 1234 fps = 59.9");
    EXPECT_STREQ(SDL_GetWindowTitle(window.handle()), "time = 1234 fps = 59.9");
}

TEST_F(GLWindowTest, FullscreenAtTheDesktopModeHidesTheCursorUntilKill)
{
    // The desktop's own size and refresh rate are used because the display is known to support
    // them.
    const auto desktop = democore::DisplayModes::desktop();
    ASSERT_TRUE(desktop.has_value());
    ASSERT_TRUE(window.createWindow(desktop->width, desktop->height, 32, true, false, 4, desktop->refreshRate));
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_FULLSCREEN);
    // SDL_QUERY reads the cursor state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_TRUE(window.kill());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    SDL_DisplayMode current{};
    SDL_GetCurrentDisplayMode(0, &current);
    EXPECT_EQ(current.w, desktop->width);
    EXPECT_EQ(current.h, desktop->height);
}

// Developer mode's panel wants the cursor: shown over full screen on request, hidden again after,
// shown for good by kill; a window never hides it.
TEST_F(GLWindowTest, TheCursorShowsOverFullScreenWhileAsked)
{
    struct Case {
        bool fullscreen;
        // The cursor state after each of three calls: show, hide, show. In the windowed row the
        // middle entry stays enabled because the request to hide has no effect there.
        std::vector<int> afterShowHideShow;
    };
    const auto desktop = democore::DisplayModes::desktop();
    ASSERT_TRUE(desktop.has_value());
    const Case table[] = {{true, {SDL_ENABLE, SDL_DISABLE, SDL_ENABLE}}, {false, {SDL_ENABLE, SDL_ENABLE, SDL_ENABLE}}};
    for (const Case& c : table) {
        // The same GLWindow is created again after kill(), so kill() must leave it fit for another
        // createWindow().
        ASSERT_TRUE(
            window.createWindow(desktop->width, desktop->height, 32, c.fullscreen, false, 0, desktop->refreshRate));
        std::vector<int> seen;
        for (const bool shown : {true, false, true}) {
            window.setCursorShown(shown);
            seen.push_back(SDL_ShowCursor(SDL_QUERY));
        }
        EXPECT_EQ(seen, c.afterShowHideShow) << "full screen " << c.fullscreen;
        // The last call in the loop left the cursor shown. Hiding it first makes the check after
        // kill() prove that kill() brings it back over full screen.
        window.setCursorShown(false);
        EXPECT_TRUE(window.kill());
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    }
}

TEST_F(GLWindowTest, FullscreenWithoutSuchAModeLeavesABorderlessWindow)
{
    // Creation still succeeds when full screen is not to be had, so a caller must ask
    // isFullscreen() to learn what it got.
    ASSERT_TRUE(window.createWindow(333, 222, 32, true, false, 0, 60));
    EXPECT_FALSE(window.isFullscreen());
    const Uint32 flags = SDL_GetWindowFlags(window.handle());
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.handle(), &w, &h);
    EXPECT_EQ(w, 333);
    EXPECT_EQ(h, 222);
}

TEST_F(GLWindowTest, ClosingTheWindowEndsTheEventLoop)
{
    ASSERT_TRUE(window.createWindow(160, 120, 32, false, false, 0, 60));
    // A hand-made close request, addressed to this window by its SDL ID and put on the queue as
    // the window system would do it.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window.handle());
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    int polls = 0;
    // pollOneEvent() returns false once the quit arrives. The limit of 1000 turns an endless loop
    // into a failed test.
    while (window.pollOneEvent() && polls < 1000)
        ++polls;
    EXPECT_LT(polls, 1000) << "the close request never became the quit";
    // Only polls that returned true are counted, so at least one must pass between the close and
    // the end of the loop.
    EXPECT_GE(polls, 1) << "the close itself takes a poll before the quit";
}

TEST_F(GLWindowTest, TooLargeAWindowIsError5)
{
    EXPECT_FALSE(window.createWindow(20000, 20000, 32, false, false, 0, 60));
    // Asserted before messages[0] is read, and it also requires that the failure is reported
    // exactly once.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "GLWindow::createWindow(): ei voinut luoda ikkunaa!\n");
    EXPECT_EQ(window.handle(), nullptr);
}

TEST_F(GLWindowTest, DrawingScaleWidensLinesAndPoints)
{
    ASSERT_TRUE(window.createWindow(64, 64, 32, false, false, 0, 60));
    // Lines and points have separate factors, so a mix-up of the two shows: a size of 2 gives 2.8
    // for lines and 3.2 for points before the window unit is applied.
    democore::DrawingScale::setFactors(1.4f, 1.6f);
    struct Case {
        int viewHeight;
        float unit; // window pixels per tuned pixel
    };
    // At the tuned height as tuned; elsewhere scaled by the window's height against it.
    for (const Case c : {Case{768, 1.0f}, Case{384, 0.5f}, Case{2160, 2160.0f / 768.0f}}) {
        // Only the view is resized; the window stays 64 x 64. At 2160 the unit is 2.8125, so the
        // line becomes 7.875 and the point 9 wide.
        democore::GLView::instance().resize(64, c.viewHeight);
        EXPECT_FLOAT_EQ(democore::DrawingScale::windowUnit(), c.unit);
        democore::setScaledLineWidth(2.0f);
        democore::setScaledPointSize(2.0f);
        // These queries return the sizes as they were set, even where the driver would draw them
        // clamped to its own range.
        GLfloat line = 0, point = 0;
        glGetFloatv(GL_LINE_WIDTH, &line);
        glGetFloatv(GL_POINT_SIZE, &point);
        EXPECT_NEAR(line, 2.8f * c.unit, 1e-4f) << c.viewHeight;
        EXPECT_NEAR(point, 3.2f * c.unit, 1e-4f) << c.viewHeight;
    }
    // The view is a shared instance that outlives this test, so it is set back to the window's
    // real size.
    democore::GLView::instance().resize(64, 64);
}
