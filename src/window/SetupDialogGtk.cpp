// The setup dialog on GTK 3. Layout follows the dialog template: the big picture, the mode list in
// a frame, the three check boxes in a frame beside the small picture, and the two buttons.
#include "window/SetupDialogGtk.h"

#include "core/Interruption.h"

#include "window/SetupDialog.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <utility>

// From the compiled-in resource bundle (window/resources); referencing it links the bundle in.
GResource* sorrelvane_window_get_resource();

namespace democore {

namespace {

// Shows the dialog state in a GTK window and blocks in a private main loop until that state is
// finished. Signal handlers pass user input to the model, then update() either copies the model
// back to the widgets or quits the loop. The model therefore stays the only source of truth. A
// timer also watches for quit requests, and the widgets are torn down before run() returns.
constexpr const char* Title = "Sorrelvane";
constexpr const char* ResourceRoot = "/org/sorrelvane/window/";

// Dialog units of the template (8 pt font) in pixels.
constexpr int dluX(int units) { return units * 3 / 2; }
// Multiplying before dividing keeps the integer rounding small: dluY(14) is 182 / 8 = 22 pixels,
// and dluX(48) is 72.
constexpr int dluY(int units) { return units * 13 / 8; }

// The caller owns the returned reference. Null means the picture could not be loaded, and callers
// carry on without it.
GdkPixbuf* loadPicture(const char* name)
{
    if (!sorrelvane_window_get_resource())
        return nullptr;
    const std::string path = std::string(ResourceRoot) + name;
    return gdk_pixbuf_new_from_resource(path.c_str(), nullptr);
}

GtkWidget* pictureWidget(const char* name)
{
    GdkPixbuf* pixbuf = loadPicture(name);
    GtkWidget* image = pixbuf ? gtk_image_new_from_pixbuf(pixbuf) : gtk_image_new();
    // The image widget holds its own reference, so the one from loadPicture() is dropped here.
    if (pixbuf)
        g_object_unref(pixbuf);
    return image;
}

// The child must itself be a container, since the inner margin is set as its border width. The
// frame takes ownership of it.
GtkWidget* framed(GtkWidget* child)
{
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_container_set_border_width(GTK_CONTAINER(child), 4);
    gtk_container_add(GTK_CONTAINER(frame), child);
    return frame;
}

bool isEnterKey(guint key)
{
    return key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter;
}

} // namespace

// What one showing of the dialog needs, released together. Only the window, loop and timer are
// released explicitly; the other pointers are children that go with the window.
struct SetupDialogGtk::Widgets {
    GtkWidget* window = nullptr;
    GtkWidget* list = nullptr;
    GtkWidget* fullscreen = nullptr;
    GtkWidget* sound = nullptr;
    GtkWidget* alwaysOnTop = nullptr;
    GMainLoop* loop = nullptr;
    guint quitWatch = 0;

    ~Widgets()
    {
        // The timer goes first, because the draining loop below still dispatches callbacks.
        // widgets_ is already null during reset(), and a late tick could reach update(), which
        // dereferences it.
        if (quitWatch)
            g_source_remove(quitWatch);
        if (window)
            gtk_widget_destroy(window);
        if (loop)
            g_main_loop_unref(loop);
        // Let the dialog disappear from the screen before the demo window opens.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        // No main loop runs after this to send buffered requests, so they are pushed out here.
        if (GdkDisplay* display = gdk_display_get_default())
            gdk_display_flush(display);
    }
};

// GTK calls plain functions with an untyped pointer. Each handler that needs the front end gets it
// back from that pointer, which must be the one build() connected.
struct SetupDialogGtk::Signals {
    static SetupDialogGtk& self(gpointer data) { return *static_cast<SetupDialogGtk*>(data); }

    static void listChanged(GtkComboBox* list, gpointer data)
    {
        SetupDialogGtk& front = self(data);
        // refresh() sets the active entry, which emits this same signal. Without the guard the
        // program's own change would be treated as the user's and lead back into refresh().
        if (front.updating_)
            return;
        // GTK answers -1 when no entry is active, which selectEntry() accepts as no selection.
        front.model_.selectEntry(gtk_combo_box_get_active(list));
        front.command(SetupDialog::ModeList);
    }

    static void toggled(GtkToggleButton* button, gpointer data)
    {
        SetupDialogGtk& front = self(data);
        if (front.updating_)
            return;
        // One handler serves all three boxes; build() stored each box's control id on the button.
        const auto box = static_cast<SetupDialog::Control>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "control")));
        // The mark is stored before the command, because the command derives the "Always on Top"
        // state from it.
        front.model_.setChecked(box, gtk_toggle_button_get_active(button));
        front.command(box);
    }

    static void start(GtkButton*, gpointer data) { self(data).command(SetupDialog::StartButton); }
    static void cancel(GtkButton*, gpointer data) { self(data).command(SetupDialog::CancelButton); }

    // Runs before the focused control sees the key, so Enter on a check box accepts instead of
    // toggling it. An open drop-down list keeps its own keys (it grabs them).
    static gboolean keyPress(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        SetupDialogGtk& front = self(data);
        if (isEnterKey(event->keyval)) {
            front.command(SetupDialog::StartButton);
            // TRUE ends the handling of this key, so neither the focused control nor the default
            // button acts on it again.
            return TRUE;
        }
        if (event->keyval == GDK_KEY_Escape) {
            front.command(SetupDialog::CancelButton);
            return TRUE;
        }
        return FALSE;
    }

    static gboolean deleteRequest(GtkWidget*, GdkEvent*, gpointer data)
    {
        SetupDialogGtk& front = self(data);
        front.model_.close();
        front.update();
        // Letting GTK's default handler run would destroy the window while widgets_ still points
        // to it.
        return TRUE; // the front end destroys the window itself
    }

    // SDL (started for the display modes) turns SIGINT and SIGTERM into its quit request; while
    // the dialog is up that request turns away, so an interrupted start-up still ends cleanly.
    static gboolean quitWatch(gpointer data)
    {
        // SDL_QuitRequested() pumps SDL's events itself, which matters because no SDL event loop
        // runs during the dialog. It only peeks, so the quit event stays queued for later readers.
        // The initialisation check keeps it from being called while SDL's event subsystem is down.
        SetupDialogGtk& front = self(data);
        // A quit request, or a signal the program watches for: the dialog ends as its cancel does.
        if ((SDL_WasInit(SDL_INIT_EVENTS) && SDL_QuitRequested()) || Interruption::pending()) {
            front.model_.close();
            front.update();
        }
        // The timer has to stay registered even after closing, since the Widgets destructor
        // removes it by its id.
        return G_SOURCE_CONTINUE;
    }

    // Without a window manager nobody gives the new window the keyboard; take it once mapped.
    static gboolean mapped(GtkWidget* window, GdkEvent*, gpointer)
    {
        gtk_window_present_with_time(GTK_WINDOW(window), GDK_CURRENT_TIME);
        if (GdkWindow* gdkWindow = gtk_widget_get_window(window))
            gdk_window_focus(gdkWindow, GDK_CURRENT_TIME);
        return FALSE;
    }
};

// Only a reference is kept, so the model must outlive the front end.
SetupDialogGtk::SetupDialogGtk(SetupDialog& model) : model_(model) {}

// Defined here, where Widgets is a complete type, so that its owning pointer can delete it.
SetupDialogGtk::~SetupDialogGtk() = default;

// True means the dialog was shown and has ended, not that it was accepted; the model holds that
// answer. False leaves the reason in failure_.
bool SetupDialogGtk::run()
{
    if (!gtk_init_check(nullptr, nullptr)) {
        // GTK says nothing of why; the display it was pointed at is the usual cause.
        const char* display = std::getenv("DISPLAY");
        // An empty variable counts as unset. With DISPLAY empty and WAYLAND_DISPLAY set to
        // "wayland-0", the message names wayland-0. The second branch is reached only when one of
        // them has text, so the name appended is never null.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland))
            failure_ = "no display (DISPLAY is not set)";
        else
            failure_ = std::string("GTK cannot open the display ") + (display && *display ? display : wayland);
        return false;
    }
    build();
    // The widgets are built blank and take their state from the model before anything appears on
    // screen.
    refresh();
    gtk_widget_show_all(widgets_->window);
    gtk_window_present(GTK_WINDOW(widgets_->window));
    gtk_widget_grab_focus(widgets_->list);
    // A loop that is not running yet cannot be quit by update(), so an already finished dialog
    // must not enter it.
    if (!model_.isFinished())
        g_main_loop_run(widgets_->loop);
    // Destroys the window now rather than with the front end, so it is gone when the caller
    // continues.
    widgets_.reset();
    return true;
}

// Creates and connects the widgets but sets no selection or check marks; refresh() does that. It
// needs GTK initialised and the model's begin() already done.
void SetupDialogGtk::build()
{
    widgets_ = std::make_unique<Widgets>();
    Widgets& w = *widgets_;
    w.loop = g_main_loop_new(nullptr, FALSE);

    w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(w.window);
    gtk_window_set_title(window, Title);
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_container_set_border_width(GTK_CONTAINER(window), static_cast<guint>(dluX(6)));

    GList* icons = nullptr;
    // An icon that fails to load is skipped. The window keeps its own references, so both the list
    // and the pictures are released afterwards.
    for (const char* name : {"icon-16.png", "icon-32.png", "icon-48.png"})
        if (GdkPixbuf* icon = loadPicture(name))
            icons = g_list_append(icons, icon);
    gtk_window_set_icon_list(window, icons);
    g_list_free_full(icons, g_object_unref);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_container_add(GTK_CONTAINER(window), column);
    gtk_box_pack_start(GTK_BOX(column), pictureWidget("setup-landscape.png"), FALSE, FALSE, 0);

    w.list = gtk_combo_box_text_new();
    // Entries are added in model order, so a combo box index is also an index into the model's
    // modes. Sorting or filtering here would select the wrong mode.
    for (const std::string& text : model_.entries())
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(w.list), text.c_str());
    // 108 units give 162 pixels; -1 leaves the height to GTK.
    gtk_widget_set_size_request(w.list, dluX(108), -1);
    gtk_box_pack_start(GTK_BOX(column), framed(w.list), FALSE, FALSE, 0);

    GtkWidget* boxes = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    w.fullscreen = gtk_check_button_new_with_label("Fullscreen");
    w.sound = gtk_check_button_new_with_label("Sound");
    w.alwaysOnTop = gtk_check_button_new_with_label("Always on Top");
    const std::pair<GtkWidget*, SetupDialog::Control> checks[] = {
        {w.fullscreen, SetupDialog::FullscreenBox},
        {w.sound, SetupDialog::SoundBox},
        {w.alwaysOnTop, SetupDialog::AlwaysOnTopBox},
    };
    for (const auto& [button, control] : checks) {
        // The id travels inside the pointer value itself, so there is nothing to free. toggled()
        // reads it back.
        g_object_set_data(G_OBJECT(button), "control", GINT_TO_POINTER(control));
        g_signal_connect(button, "toggled", G_CALLBACK(Signals::toggled), this);
        gtk_box_pack_start(GTK_BOX(boxes), button, FALSE, FALSE, 0);
    }
    GtkWidget* middle = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_pack_start(GTK_BOX(middle), framed(boxes), TRUE, TRUE, 0);
    GtkWidget* vane = pictureWidget("setup-vane.png");
    gtk_widget_set_valign(vane, GTK_ALIGN_CENTER);
    gtk_box_pack_start(GTK_BOX(middle), vane, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), middle, FALSE, FALSE, 0);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    GtkWidget* start = gtk_button_new_with_label("step forward");
    GtkWidget* cancel = gtk_button_new_with_label("turn away");
    gtk_widget_set_size_request(start, dluX(48), dluY(14));
    gtk_widget_set_size_request(cancel, dluX(48), dluY(14));
    // GTK requires a widget to be able to be the default before it is made the window's default.
    gtk_widget_set_can_default(start, TRUE);
    gtk_window_set_default(window, start);
    gtk_box_pack_start(GTK_BOX(buttons), start, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(buttons), cancel, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), buttons, FALSE, FALSE, 4);

    g_signal_connect(w.list, "changed", G_CALLBACK(Signals::listChanged), this);
    g_signal_connect(start, "clicked", G_CALLBACK(Signals::start), this);
    g_signal_connect(cancel, "clicked", G_CALLBACK(Signals::cancel), this);
    g_signal_connect(w.window, "key-press-event", G_CALLBACK(Signals::keyPress), this);
    g_signal_connect(w.window, "delete-event", G_CALLBACK(Signals::deleteRequest), this);
    g_signal_connect(w.window, "map-event", G_CALLBACK(Signals::mapped), this);
    // Checks ten times a second; the id is kept so the timer can be removed.
    w.quitWatch = g_timeout_add(100, Signals::quitWatch, this);
}

void SetupDialogGtk::refresh()
{
    Widgets& w = *widgets_;
    // Setting the widgets emits "changed" and "toggled" synchronously, so the flag must cover all
    // the setters below and be cleared only after the last.
    updating_ = true;
    gtk_combo_box_set_active(GTK_COMBO_BOX(w.list), model_.listSelection());
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w.fullscreen), model_.isChecked(SetupDialog::FullscreenBox));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w.sound), model_.isChecked(SetupDialog::SoundBox));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w.alwaysOnTop), model_.isChecked(SetupDialog::AlwaysOnTopBox));
    gtk_widget_set_sensitive(w.alwaysOnTop, model_.isAlwaysOnTopEnabled());
    updating_ = false;
}

// Every user action except closing comes through here: the model decides first, then the screen
// follows.
void SetupDialogGtk::command(int id)
{
    model_.command(static_cast<SetupDialog::Control>(id));
    update();
}

void SetupDialogGtk::update()
{
    if (model_.isFinished()) {
        // Only a running loop is quit; run() handles a dialog that finished before its loop began.
        // The widgets are left as they are, since they are about to be destroyed.
        if (g_main_loop_is_running(widgets_->loop))
            g_main_loop_quit(widgets_->loop);
        return;
    }
    // Also shows side effects of the command, such as "Always on Top" turning grey when
    // "Fullscreen" is checked.
    refresh();
}

} // namespace democore
