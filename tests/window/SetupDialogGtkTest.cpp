// The GTK setup dialog driven from the keyboard with xdotool, as a user (or the end-to-end test)
// would: Enter accepts from whichever control has the focus, Escape turns away. A watchdog ends
// the process if the dialog never closes, so a lost key cannot hang the suite.
#include "window/SetupDialog.h"

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using democore::DisplayMode;
using democore::SetupDialog;

namespace {

struct KeysCase {
    const char* name;
    const char* keys;
    bool accepted;
    bool fullscreen;
    int selected;
};

// ctest lists cases by this name instead of a byte dump.
[[maybe_unused]] void PrintTo(const KeysCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetupDialogKeys : public testing::TestWithParam<KeysCase> {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs xdotool";
    }
};

} // namespace

TEST_P(SetupDialogKeys, EndsTheDialogAsTheKeysSay)
{
    const KeysCase& c = GetParam();
    // Desktop 1280x1024: the second entry is preselected, with full screen and sound checked.
    SetupDialog dialog({{1024, 768, 32, 60}, {1280, 1024, 32, 60}, {800, 600, 32, 60}}, {1280, 1024, 32, 60});

    std::atomic<bool> closed = false;
    std::thread typist([&closed, keys = std::string(c.keys)] {
        // The pointer is moved off the dialog: the keys must reach it through its own focus.
        // Other tests' windows come and go on the display, and a search meeting a vanishing window
        // fails, so the search is retried rather than left to wait.
        const std::string type = "for i in $(seq 1 50); do xdotool search --onlyvisible --name '^Sorrelvane$'"
                                 " >/dev/null 2>&1 && break; sleep 0.2; done"
                                 " && xdotool mousemove 0 0 && sleep 0.3 && xdotool key --delay 60 " + keys;
        const int typed = std::system(type.c_str());
        for (int waited = 0; waited < 150 && !closed; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!closed) {
            std::fprintf(stderr, "the setup dialog did not close (xdotool returned %d)\n", typed);
            std::_Exit(3);
        }
    });
    const bool accepted = dialog.run(false);
    closed = true;
    typist.join();

    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(dialog.isAccepted(), c.accepted);
    EXPECT_TRUE(dialog.isFinished());
    if (c.accepted) {
        EXPECT_EQ(dialog.isFullscreen(), c.fullscreen);
        EXPECT_TRUE(dialog.isSoundOn());
        EXPECT_FALSE(dialog.isAlwaysOnTop());
        EXPECT_EQ(dialog.selected(), c.selected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupDialogKeys,
    testing::Values(
        KeysCase{"EnterAccepts", "Return", true, true, 1},
        KeysCase{"EscapeTurnsAway", "Escape", false, false, 0},
        // Tab to "Fullscreen", untick it with space; Enter on the check box accepts.
        KeysCase{"EnterOnACheckBoxAccepts", "Tab space Return", true, false, 1},
        // Alt+Down opens the list, Up and Enter choose 1024x768, the next Enter accepts.
        KeysCase{"ChoosingAnotherMode", "alt+Down Up Return Return", true, true, 0}),
    [](const testing::TestParamInfo<KeysCase>& param) { return param.param.name; });
