// The setup dialog's rules; the GTK front end only mirrors this state on screen.
#include "window/SetupDialog.h"

#include "window/DisplayModes.h"
#include "window/SetupDialogGtk.h"

#include <cstdio>

namespace democore {

// Holds the dialog's decisions apart from any screen. Construction filters the reported modes
// once, and each run starts with begin(), which resets the controls. A front end then feeds
// selections and check marks in, follows each with command(), and reads the state back. Start
// copies the controls into the result fields, and the mode getters go through selectedMode().
SetupDialog::SetupDialog() : SetupDialog(DisplayModes::list(), DisplayModes::desktop().value_or(DisplayMode{})) {}

SetupDialog::SetupDialog(const std::vector<DisplayMode>& reported, const DisplayMode& desktop) : desktop_(desktop)
{
    // Kept in enumeration order: not sorted, not de-duplicated.
    for (const DisplayMode& mode : reported)
        if (isUsable(mode))
            modes_.push_back(mode);
}

bool SetupDialog::isUsable(const DisplayMode& mode)
{
    // All three limits must hold: 1024x768 passes, while 1280x720 fails on its height although it
    // is wide enough.
    return mode.bitsPerPixel >= 32 && mode.width >= 640 && mode.height >= 768;
}

std::string SetupDialog::entryText(const DisplayMode& mode)
{
    // Three ints of at most 11 characters plus the fixed text need 45 characters and the
    // terminator, so 64 cannot overflow.
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d 32 bpp %d hz", mode.width, mode.height, mode.refreshRate);
    return text;
}

bool SetupDialog::run(bool developerMode)
{
    begin(developerMode);
    SetupDialogGtk front(*this);
    // An earlier run's failure must not linger, because wasShown() only tests for an empty text.
    failure_.clear();
    if (!front.run()) {
        failure_ = front.failure();
        accepted_ = false;
    }
    return accepted_;
}

SetupChoice SetupDialog::choose(bool developerMode)
{
    // A false run has two meanings, and the failure text tells them apart: empty means the user
    // declined.
    if (!run(developerMode))
        return wasShown() ? SetupChoice() : SetupChoice::notShown(failure());
    return SetupChoice(WindowSetup{modeWidth(), modeHeight(), modeFrequency(), isFullscreen(), isAlwaysOnTop(), isSoundOn()});
}

int SetupDialog::findDefault(bool developerMode) const
{
    // Refresh rate is not compared. With the desktop's size at indices 3 and 4, the answer is 4;
    // with no match, or an empty list, it is 0.
    const int wantWidth = developerMode ? 1024 : desktop_.width;
    const int wantHeight = developerMode ? 768 : desktop_.height;
    int found = 0;
    for (int i = 0; i < static_cast<int>(modes_.size()); ++i)
        if (modes_[i].width == wantWidth && modes_[i].height == wantHeight)
            found = i; // the last match wins
    return found;
}

void SetupDialog::begin(bool developerMode)
{
    finished_ = false;
    defaultSelection_ = findDefault(developerMode);
    // findDefault() answers 0 even for an empty list, so the visible selection needs its own -1.
    listSelection_ = modes_.empty() ? -1 : defaultSelection_;
    selected_ = defaultSelection_;
    fullscreenChecked_ = !developerMode;
    soundChecked_ = true;
    alwaysOnTopChecked_ = false;
    // Derived from the check mark set above, so it has to follow it.
    alwaysOnTopEnabled_ = !fullscreenChecked_;
}

std::vector<std::string> SetupDialog::entries() const
{
    std::vector<std::string> texts;
    texts.reserve(modes_.size());
    for (const DisplayMode& mode : modes_)
        texts.push_back(entryText(mode));
    return texts;
}

void SetupDialog::selectEntry(int index)
{
    // An index outside the list becomes -1, which the start command replaces with the default.
    listSelection_ = index >= 0 && index < static_cast<int>(modes_.size()) ? index : -1;
}

bool SetupDialog::isChecked(Control box) const
{
    switch (box) {
    case FullscreenBox:
        return fullscreenChecked_;
    case SoundBox:
        return soundChecked_;
    case AlwaysOnTopBox:
        return alwaysOnTopChecked_;
    default:
        return false;
    }
}

// Stores the mark only; the enabling rule is applied by the command() that must follow.
void SetupDialog::setChecked(Control box, bool checked)
{
    switch (box) {
    case FullscreenBox:
        fullscreenChecked_ = checked;
        break;
    case SoundBox:
        soundChecked_ = checked;
        break;
    case AlwaysOnTopBox:
        alwaysOnTopChecked_ = checked;
        break;
    default:
        break;
    }
}

void SetupDialog::command(Control id)
{
    alwaysOnTopEnabled_ = !fullscreenChecked_;
    switch (id) {
    case StartButton:
        // Nothing selected (an empty list) falls back to the default entry.
        selected_ = listSelection_ >= 0 ? listSelection_ : defaultSelection_;
        fullscreen_ = fullscreenChecked_;
        sound_ = soundChecked_;
        alwaysOnTop_ = alwaysOnTopChecked_; // passed on even while the box is disabled
        accepted_ = true;
        finished_ = true;
        break;
    case CancelButton:
        accepted_ = false;
        finished_ = true;
        break;
    default:
        break;
    }
}

DisplayMode SetupDialog::selectedMode() const
{
    // With no modes, selected_ is 0 and fails the upper bound, so the desktop size and rate are
    // used.
    if (selected_ >= 0 && selected_ < static_cast<int>(modes_.size()))
        return modes_[static_cast<std::size_t>(selected_)];
    return DisplayMode{desktop_.width, desktop_.height, 32, desktop_.refreshRate};
}

} // namespace democore
