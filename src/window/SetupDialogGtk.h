// SetupDialogGtk: the GTK 3 face of the setup dialog. It builds the window with the pictures
// and the icon from the compiled-in resources, mirrors the SetupDialog model on screen and turns
// clicks, toggles and keys into the model's commands. Enter accepts from any control; Escape and
// the title-bar close turn away.
#pragma once

#include <memory>
#include <string>

namespace democore {

class SetupDialog;

class SetupDialogGtk {
public:
    explicit SetupDialogGtk(SetupDialog& model);
    ~SetupDialogGtk();
    SetupDialogGtk(const SetupDialogGtk&) = delete;
    SetupDialogGtk& operator=(const SetupDialogGtk&) = delete;

    // Shows the dialog modally until the model says it is finished. False when GTK cannot start
    // (no display): the model is left as it was, so it stays not accepted, and failure() says why.
    bool run();
    const std::string& failure() const { return failure_; }

private:
    struct Widgets; // the GTK objects; their types stay out of this header
    struct Signals; // the GTK signal handlers

    void build();
    void refresh();
    void command(int id); // a control's command to the model, then update()
    void update();        // ends the loop once the model is finished, else mirrors the model

    SetupDialog& model_;
    std::unique_ptr<Widgets> widgets_;
    bool updating_ = false; // set while the view is refreshed from the model
    std::string failure_;
};

} // namespace democore
