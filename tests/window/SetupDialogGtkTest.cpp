// The GTK setup dialog driven from the keyboard with xdotool, as a user (or the end-to-end test)
// would: Enter accepts from whichever control has the focus, Escape turns away. The dialog runs
// in a child process so a dialog that never closes cannot hang the test.
#include "core/System.h"
#include "window/SetupDialog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <string>
#include <thread>

using democore::DisplayMode;
using democore::SetupDialog;

namespace {

// The child's exit code packs the result: accepted, fullscreen, sound, always on top, selection.
int packResult(const SetupDialog& dialog)
{
    return (dialog.isAccepted() ? 1 : 0) | (dialog.isFullscreen() ? 2 : 0) | (dialog.isSoundOn() ? 4 : 0) |
           (dialog.isAlwaysOnTop() ? 8 : 0) | (dialog.selected() << 4);
}

struct KeysCase {
    const char* name;
    const char* keys;
    int expected;
};

class SetupDialogKeys : public testing::TestWithParam<KeysCase> {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs xdotool";
        // Stay connected between the dialogs: a bare Xvfb resets when its last client leaves and
        // refuses the next one for a moment.
        holdsDisplay = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    void TearDown() override
    {
        if (holdsDisplay)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Runs the dialog in a child and types the keys once it is on screen; the child's exit code.
    int runDialog(const std::string& keys)
    {
        const pid_t child = fork();
        if (child == 0) {
            democore::System::instance().setDeveloperMode(false);
            // Desktop 1280x1024: the second entry is preselected.
            SetupDialog dialog({{1024, 768, 32, 60}, {1280, 1024, 32, 60}, {800, 600, 32, 60}}, {1280, 1024, 32, 60});
            dialog.run();
            _exit(packResult(dialog));
        }
        const std::string type = "timeout 10 xdotool search --sync --onlyvisible --name '^Sorrelvane$' >/dev/null"
                                 " && xdotool mousemove 0 0 && sleep 0.3 && xdotool key --delay 60 " + keys;
        const int typed = std::system(type.c_str());
        int status = 0;
        for (int waited = 0; waited < 100; ++waited) {
            if (waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the dialog did not close (xdotool returned " << typed << ")";
        return -1;
    }

    bool holdsDisplay = false;
};

} // namespace

TEST_P(SetupDialogKeys, EndsTheDialogAsTheKeysSay)
{
    EXPECT_EQ(runDialog(GetParam().keys), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupDialogKeys,
    testing::Values(
        // Enter at once: the defaults, full screen and sound at the desktop entry.
        KeysCase{"EnterAccepts", "Return", 1 | 2 | 4 | (1 << 4)},
        KeysCase{"EscapeTurnsAway", "Escape", 0 | (1 << 4)},
        // Tab to "Fullscreen", untick it with space, Enter on the check box accepts.
        KeysCase{"EnterOnACheckBoxAccepts", "Tab space Return", 1 | 4 | (1 << 4)},
        // Alt+Down opens the list, Up and Enter choose 1024x768, the next Enter accepts.
        KeysCase{"ChoosingAnotherMode", "alt+Down Up Return Return", 1 | 2 | 4 | (0 << 4)}),
    [](const testing::TestParamInfo<KeysCase>& param) { return param.param.name; });
