// The setup dialog's rules through its model: which modes are offered, the default entry, the
// initial check boxes, the "Always on Top" rule, and what accepting and turning away record.
#include "window/SetupDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <ostream>

#include <vector>

using democore::DisplayMode;
using democore::SetupChoice;
using democore::SetupDialog;

namespace {

// The non-developer default is looked up by this size. The 60 Hz takes no part in that, since an
// entry of 1280x1024 at 75 Hz matches as well.
const DisplayMode Desktop{1280, 1024, 32, 60};

// Calls begin() in place of run(), which sets the opening check marks and selection without a
// window. The tests then play the user through selectEntry(), setChecked(), command() and close().
SetupDialog dialogWith(const std::vector<DisplayMode>& modes, bool developerMode, const DisplayMode& desktop = Desktop)
{
    SetupDialog dialog(modes, desktop);
    dialog.begin(developerMode);
    return dialog;
}

} // namespace

TEST(SetupDialogModes, KeepsUsableModesInEnumerationOrderWithDuplicates)
{
    // Each rejected row breaks just one limit, so dropping a single check shows up here. For
    // instance 639x800 at 32 bits has enough lines and bits and fails on width alone, while
    // 640x768 sits exactly on both size limits.
    const std::vector<DisplayMode> reported = {
        {800, 600, 32, 60},    // too low
        {1280, 1024, 32, 75},
        {639, 800, 32, 60},    // too narrow
        {1024, 767, 32, 60},   // one line short
        {1024, 768, 24, 60},   // too few bits
        {1024, 768, 16, 60},
        {640, 768, 32, 60},    // the smallest offered
        {1280, 1024, 32, 75},  // a repeat stays
        {1024, 768, 32, 60},
    };
    const SetupDialog dialog(reported, Desktop);
    // The order must stay as reported, without sorting or merging, because a list index also picks
    // the mode: entry 2 here is the repeated 1280x1024.
    const std::vector<DisplayMode> expected = {
        {1280, 1024, 32, 75}, {640, 768, 32, 60}, {1280, 1024, 32, 75}, {1024, 768, 32, 60}};
    EXPECT_EQ(dialog.modes(), expected);
}

TEST(SetupDialogModes, EntriesAlwaysSay32Bpp)
{
    // A refresh rate of 0 neither drops the mode nor shortens its text; the number is printed as
    // it stands.
    SetupDialog dialog({{1280, 1024, 32, 75}, {1024, 768, 32, 0}}, Desktop);
    EXPECT_EQ(dialog.entries(), (std::vector<std::string>{"1280x1024 32 bpp 75 hz", "1024x768 32 bpp 0 hz"}));
}

// The flag decides which size is sought: 1024x768 in developer mode, the desktop's size otherwise.
struct DefaultCase {
    const char* name;
    bool developerMode;
    std::vector<DisplayMode> modes;
    // Zero-based index into the offered entries. It equals the index into modes only because each
    // mode in the table passes the size and depth limits; a new row with a rejected mode would
    // shift it.
    int expected;
};

// ctest lists cases by this name instead of a byte dump.
[[maybe_unused]] void PrintTo(const DefaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetupDialogDefault : public testing::TestWithParam<DefaultCase> {};

// All three getters must agree straight after begin(): selected() already holds the default before
// anything is accepted.
TEST_P(SetupDialogDefault, PicksTheLastMatchingEntry)
{
    const DefaultCase& c = GetParam();
    const SetupDialog dialog = dialogWith(c.modes, c.developerMode);
    EXPECT_EQ(dialog.defaultSelection(), c.expected);
    EXPECT_EQ(dialog.listSelection(), c.expected);
    EXPECT_EQ(dialog.selected(), c.expected);
}

// In the first case entries 1 and 2 both have the desktop's size, and 2 wins although entry 1 also
// matches the desktop's 60 Hz. In the second, entries 0 and 1 are 1024x768, so the last match is
// 1, and the desktop's size at entry 2 is passed over. With no match the answer is 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SetupDialogDefault,
    testing::Values(
        DefaultCase{"DesktopTwiceLaterWins", false,
                    {{1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1280, 1024, 32, 75}, {1600, 1200, 32, 60}}, 2},
        DefaultCase{"DeveloperLast1024x768", true,
                    {{1024, 768, 32, 60}, {1024, 768, 32, 85}, {1280, 1024, 32, 60}}, 1},
        DefaultCase{"NoDesktopModeFirstEntry", false, {{1024, 768, 32, 60}, {1600, 1200, 32, 60}}, 0},
        DefaultCase{"No1024x768FirstEntry", true, {{1280, 1024, 32, 60}, {1600, 1200, 32, 60}}, 0}),
    [](const testing::TestParamInfo<DefaultCase>& param) { return param.param.name; });

// The disabled box follows from the full screen mark that begin() sets here, by the same rule that
// the clicks in the SetupDialogRules tests exercise.
TEST(SetupDialogStart, OutsideDeveloperModeFullscreenLocksAlwaysOnTop)
{
    const SetupDialog dialog = dialogWith({{1280, 1024, 32, 60}}, false);
    EXPECT_TRUE(dialog.isChecked(SetupDialog::FullscreenBox));
    EXPECT_TRUE(dialog.isChecked(SetupDialog::SoundBox));
    EXPECT_FALSE(dialog.isChecked(SetupDialog::AlwaysOnTopBox));
    EXPECT_FALSE(dialog.isAlwaysOnTopEnabled());
    EXPECT_FALSE(dialog.isFinished());
}

TEST(SetupDialogStart, DeveloperModeStartsWindowedWithAlwaysOnTopEnabled)
{
    const SetupDialog dialog = dialogWith({{1024, 768, 32, 60}}, true);
    EXPECT_FALSE(dialog.isChecked(SetupDialog::FullscreenBox));
    EXPECT_TRUE(dialog.isChecked(SetupDialog::SoundBox));
    EXPECT_TRUE(dialog.isAlwaysOnTopEnabled());
}

TEST(SetupDialogRules, FullscreenDisablesAlwaysOnTopButKeepsItsCheckMark)
{
    // Developer mode is used because Always on Top starts enabled there. A click is played as two
    // calls: the mark is set first, then command() is told which box changed.
    SetupDialog dialog = dialogWith({{1024, 768, 32, 60}}, true);
    dialog.setChecked(SetupDialog::AlwaysOnTopBox, true);
    dialog.command(SetupDialog::AlwaysOnTopBox);
    dialog.setChecked(SetupDialog::FullscreenBox, true);
    dialog.command(SetupDialog::FullscreenBox);
    EXPECT_FALSE(dialog.isAlwaysOnTopEnabled());
    EXPECT_TRUE(dialog.isChecked(SetupDialog::AlwaysOnTopBox));

    // Accepting reads the check mark and not whether the box is enabled, so a disabled box can
    // still yield true.
    dialog.command(SetupDialog::StartButton);
    EXPECT_TRUE(dialog.isAccepted());
    EXPECT_TRUE(dialog.isFullscreen());
    EXPECT_TRUE(dialog.isAlwaysOnTop()) << "a check mark set before is still passed on";
}

TEST(SetupDialogRules, UncheckingFullscreenEnablesAlwaysOnTopAgain)
{
    // Starts from the locked state, so the box has to be enabled by the command itself. A check
    // box command must also leave the dialog open.
    SetupDialog dialog = dialogWith({{1280, 1024, 32, 60}}, false);
    dialog.setChecked(SetupDialog::FullscreenBox, false);
    dialog.command(SetupDialog::FullscreenBox);
    EXPECT_TRUE(dialog.isAlwaysOnTopEnabled());
    EXPECT_FALSE(dialog.isFinished());
}

TEST(SetupDialogAccept, RecordsTheSelectedModeAndTheCheckBoxes)
{
    // The choices differ from what begin() sets: the default would be entry 1 and sound would be
    // on. Entry 2 and sound off therefore prove that accepting reads the current controls.
    SetupDialog dialog = dialogWith({{1024, 768, 32, 60}, {1280, 1024, 32, 75}, {1600, 1200, 32, 85}}, false);
    dialog.selectEntry(2);
    dialog.setChecked(SetupDialog::SoundBox, false);
    dialog.command(SetupDialog::SoundBox);
    EXPECT_FALSE(dialog.isAccepted()) << "only the start button accepts";

    dialog.command(SetupDialog::StartButton);
    EXPECT_TRUE(dialog.isAccepted());
    EXPECT_TRUE(dialog.isFinished());
    EXPECT_EQ(dialog.selected(), 2);
    EXPECT_EQ(dialog.modeWidth(), 1600);
    EXPECT_EQ(dialog.modeHeight(), 1200);
    EXPECT_EQ(dialog.modeFrequency(), 85);
    EXPECT_TRUE(dialog.isFullscreen());
    EXPECT_FALSE(dialog.isSoundOn());
    EXPECT_FALSE(dialog.isAlwaysOnTop());
}

TEST(SetupDialogAccept, NoSelectionFallsBackToTheDefaultEntry)
{
    // The desktop's size is at entry 1 on purpose: falling back to the first entry would give 0
    // and a width of 1024.
    SetupDialog dialog = dialogWith({{1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1600, 1200, 32, 60}}, false);
    dialog.selectEntry(-1);
    EXPECT_EQ(dialog.listSelection(), -1);
    dialog.command(SetupDialog::StartButton);
    EXPECT_EQ(dialog.selected(), 1);
    EXPECT_EQ(dialog.modeWidth(), 1280);
}

TEST(SetupDialogAccept, EmptyModeListGivesTheDesktopMode)
{
    // 800x600 is below the 768-line limit, so nothing is offered and the selection is -1. The size
    // and rate must then come from the desktop passed to the constructor, here unlike the shared
    // one so that the two cannot be confused.
    SetupDialog dialog = dialogWith({{800, 600, 32, 60}}, false, DisplayMode{1920, 1080, 32, 50});
    EXPECT_TRUE(dialog.entries().empty());
    EXPECT_EQ(dialog.listSelection(), -1);
    dialog.command(SetupDialog::StartButton);
    EXPECT_TRUE(dialog.isAccepted());
    EXPECT_EQ(dialog.modeWidth(), 1920);
    EXPECT_EQ(dialog.modeHeight(), 1080);
    EXPECT_EQ(dialog.modeFrequency(), 50);
}

TEST(SetupDialogTurnAway, CancelAndCloseEndWithoutAccepting)
{
    // Two dialogs are needed because either way of turning away finishes the one it is used on.
    SetupDialog cancelled = dialogWith({{1280, 1024, 32, 60}}, false);
    cancelled.command(SetupDialog::CancelButton);
    EXPECT_TRUE(cancelled.isFinished());
    EXPECT_FALSE(cancelled.isAccepted());

    SetupDialog closed = dialogWith({{1280, 1024, 32, 60}}, false);
    closed.close();
    EXPECT_TRUE(closed.isFinished());
    EXPECT_FALSE(closed.isAccepted());
}

TEST(SetupDialogResult, UnacceptedDialogLeavesTheInitialChoices)
{
    // begin() is deliberately not called. These getters report the recorded result, not the check
    // boxes, so full screen and sound are false here although begin() would tick both outside
    // developer mode.
    const SetupDialog dialog({{1280, 1024, 32, 60}}, Desktop);
    EXPECT_FALSE(dialog.isAccepted());
    EXPECT_FALSE(dialog.isFullscreen());
    EXPECT_FALSE(dialog.isSoundOn());
    EXPECT_FALSE(dialog.isAlwaysOnTop());
    EXPECT_EQ(dialog.desktopWidth(), 1280);
    EXPECT_EQ(dialog.desktopHeight(), 1024);
}

// Without a display GTK cannot start: the run is not accepted and says why, which the wiring
// turns into a failed start rather than a user turning away.
TEST(SetupDialogRun, NoDisplayIsNotShownAndSaysWhy)
{
    struct Case {
        const char* display;
        std::string failure;
    };
    // The second text repeats the display name, so it has to change together with the DISPLAY
    // value in its row.
    const Case cases[] = {
        {"", "no display (DISPLAY is not set)"},
        {":987", "GTK cannot open the display :987"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        ::setenv("DISPLAY", c.display, 1);
        ::unsetenv("WAYLAND_DISPLAY");
        SetupDialog dialog({{1024, 768, 32, 60}}, Desktop);
        EXPECT_FALSE(dialog.run(true));
        EXPECT_FALSE(dialog.wasShown());
        EXPECT_FALSE(dialog.isAccepted());
        EXPECT_EQ(dialog.failure(), c.failure);
        // The dialog's own result carries the same reason to the wiring.
        const SetupChoice choice = dialog.choose(true);
        // choose() runs on the same dialog whose run() has just failed, so a second attempt must
        // fail alike and give no setup.
        EXPECT_FALSE(choice.shown());
        EXPECT_FALSE(choice.setup);
        EXPECT_EQ(choice.failure, c.failure);
    }
}
