// SetupDialog: the setup dialog's state and rules, free of any toolkit. It keeps the usable
// display modes, picks the default entry, keeps "Always on Top" enabled only while "Fullscreen"
// is unchecked, and records what the start button accepted. run() shows it through the GTK
// front end; tests drive the control operations directly.
#pragma once

#include "window/DisplayMode.h"
#include "window/SetupChoice.h"

#include <string>
#include <vector>

namespace democore {

class SetupDialog {
public:
    // Control ids, as the dialog's commands name them.
    enum Control {
        StartButton = 1,
        CancelButton = 2,
        ModeList = 1001,
        FullscreenBox = 1002,
        AlwaysOnTopBox = 1003,
        SoundBox = 1004,
    };

    // Reads the desktop mode and the display modes from the system.
    SetupDialog();
    // The same from given data: every reported mode in enumeration order and the desktop mode.
    SetupDialog(const std::vector<DisplayMode>& reported, const DisplayMode& desktop);

    // Shows the dialog modally (developer mode picks the defaults); true when the start button
    // ended it. False too when the dialog cannot be shown: wasShown() and failure() tell why.
    bool run(bool developerMode);
    // The same, answered as the dialog's result: the accepted choices, none when the user turned
    // away, or why it could not be shown.
    SetupChoice choose(bool developerMode);
    bool wasShown() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // A mode is offered with at least 32 bits per pixel, 640 wide and 768 high.
    static bool isUsable(const DisplayMode& mode);
    // "WxH 32 bpp R hz": the text of a mode's list entry.
    static std::string entryText(const DisplayMode& mode);

    // --- The dialog while it is open (front ends and tests) ---

    // Dialog start: default selection, "Fullscreen" unless in developer mode, "Sound" checked,
    // "Always on Top" enabled as the rule says.
    void begin(bool developerMode);
    std::vector<std::string> entries() const;
    int defaultSelection() const { return defaultSelection_; }
    // The list's current entry; -1 when nothing is selected.
    int listSelection() const { return listSelection_; }
    void selectEntry(int index);
    bool isChecked(Control box) const;
    void setChecked(Control box, bool checked);
    bool isAlwaysOnTopEnabled() const { return alwaysOnTopEnabled_; }
    // A command from a button, check box or the list: the "Always on Top" rule first, then the
    // start button accepts and ends the dialog, the cancel button turns away.
    void command(Control id);
    // Title-bar close or Escape: ends the dialog; accepted keeps its value.
    void close() { finished_ = true; }
    bool isFinished() const { return finished_; }

    // --- The result ---

    const std::vector<DisplayMode>& modes() const { return modes_; }
    int selected() const { return selected_; }
    // The selected mode; the desktop mode when there are no modes to choose from.
    int modeWidth() const { return selectedMode().width; }
    int modeHeight() const { return selectedMode().height; }
    int modeFrequency() const { return selectedMode().refreshRate; }
    bool isFullscreen() const { return fullscreen_; }
    bool isAlwaysOnTop() const { return alwaysOnTop_; }
    bool isSoundOn() const { return sound_; }
    bool isAccepted() const { return accepted_; }
    int desktopWidth() const { return desktop_.width; }
    int desktopHeight() const { return desktop_.height; }

private:
    DisplayMode selectedMode() const;
    int findDefault(bool developerMode) const;

    std::vector<DisplayMode> modes_;
    int selected_ = 0;
    bool fullscreen_ = false;
    bool alwaysOnTop_ = false;
    bool sound_ = false;
    bool accepted_ = false;
    DisplayMode desktop_;

    // Controls while the dialog is open.
    int defaultSelection_ = 0;
    int listSelection_ = -1;
    bool fullscreenChecked_ = false;
    bool soundChecked_ = false;
    bool alwaysOnTopChecked_ = false;
    bool alwaysOnTopEnabled_ = true;
    bool finished_ = false;
    std::string failure_; // why the last run could not show the dialog
};

} // namespace democore
