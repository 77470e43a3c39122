// Start-up failures that can be provoked without a display: a window system that will not start
// (E1) and one without OpenGL, where the probe window cannot open (E2). Both show their message
// captioned "Error" and leave no window.
#include "window/GLWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using democore::GLWindow;

namespace {

struct Shown {
    std::string caption;
    std::string text;
};

struct ErrorCase {
    const char* name;
    const char* videoDriver;
    const char* expected;
};

// ctest lists cases by this name instead of a byte dump.
[[maybe_unused]] void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowErrors : public testing::TestWithParam<ErrorCase> {
protected:
    void TearDown() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
};

} // namespace

TEST_P(WindowErrors, ShowsTheStepsMessageAndFails)
{
    const ErrorCase& c = GetParam();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the driver choice needs a fresh video subsystem";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, c.videoDriver);

    GLWindow window;
    std::vector<Shown> shown;
    window.setMessageHandler([&](const std::string& caption, const std::string& text) { shown.push_back({caption, text}); });
    EXPECT_FALSE(window.createWindow(320, 240, 32, false, false, 4, 60));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, c.expected);
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_TRUE(window.kill());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "kill closes the window system again";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowErrors,
    testing::Values(ErrorCase{"NoWindowSystem", "no-such-driver",
                              "GLWindow::createWindow(): DemoGL luokan rekisteröinti epäonnistui!\n"},
                    ErrorCase{"NoOpenGL", "dummy", "GLWindow::createWindow(): ei voinut luoda FSAA dummy ikkunaa!\n"}),
    [](const testing::TestParamInfo<ErrorCase>& param) { return param.param.name; });
