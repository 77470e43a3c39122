// The wiring, on top of every folder: System (window, clock, music, configuration), Demo (scenes
// and timeline), the developer keys, the start-up steps and Application. Only here do the
// folders meet; each frame's time is pushed down from here once, into the sync clock.
//
// Application: the program's fixed wiring. It brings the demo up in the one order that works
// (window, textures, meshes, fonts, scenes, timeline, uploads, shaders, scene init), runs one
// frame at a time, and tears everything down. The demo program and the capture tool share it.
#pragma once

#include "Demo.h"
#include "DeveloperMode.h"
#include "ReloadOnSave.h"
#include "core/DataPaths.h"
#include "core/FrameTimes.h"
#include "developer/ErrorPanel.h"
#include "developer/GLStatsFile.h"
#include "developer/Gui.h"
#include "developer/ParamPanel.h"
#include "developer/TimelineStrip.h"

#include <chrono>
#include <functional>
#include <memory>

namespace democore {

class Application {
public:
    static constexpr const char* ScriptPath = DataPaths::Script;

    // forceDeveloper turns developer mode on before the script is read (--developer).
    explicit Application(Demo::Startup startup, bool forceDeveloper = false);
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool isReady() const { return demo_->isReady(); }
    // The process status when the demo never ran: non-zero for a dialog that could not be shown
    // or a failed window or GL start, zero when the user turned away.
    int exitStatus() const { return demo_->startupFailed() ? 1 : 0; }
    Demo& demo() { return *demo_; }

    // Managers, fonts, scenes, timeline, uploads, shaders, scene init, then music and clock.
    void loadAndStart();

    // Moves music and clock to ms, as the jump key does (--start).
    void startAt(int ms);

    // One pass of the main loop; beforeSwap runs after drawing, before the buffers are swapped.
    // Returns false once the demo should end.
    bool runFrame(const std::function<void()>& beforeSwap = {});

    // The display went away under the demo: what the end of the demo does that needs no window
    // (the music paused, the unused resources listed, the frame times and a maker's edits kept),
    // then the Demo's last line. Nothing may reach the window system any more, so the scenes and
    // the window are left to the end of the process, which must follow at once.
    void endWithoutDisplay();

    // Shows the timeline strip whatever the mode and the T key say (for tools that capture it).
    void pinTimelineStrip(bool on) { stripPinned_ = on; }

    // Developer mode only: the live GL object counts rewritten to path about once a second (a
    // soak run watches them); nothing changes in the log or on screen.
    void writeGLStatsTo(const std::string& path) { glStats_ = std::make_unique<GLStatsFile>(path); }

    // Developer mode only: F5 shows and hides the parameter panel over the picture. Only the demo
    // program asks for it, so captures never draw it; its Gui exists once it is shown. Asked before
    // loadAndStart, it also brings the live tuning (edits, F6, F7, F8) with it.
    void enableParamPanel(Gui::Options options = {});
    // Developer mode's live tuning while the panel is enabled (the script as a document, edits,
    // undo, redo, save); nothing otherwise.
    DeveloperMode* developerMode() { return developerMode_.get(); }
    // The panel's Gui while it exists (tests and benchmarks look at what it built).
    const Gui* gui() const { return gui_.get(); }
    ParamPanel* paramPanel() { return paramPanel_.get(); }

    // Developer mode keeps every frame's time; the summary goes beside the log at the end.
    const FrameTimes& frameTimes() const { return frameTimes_; }
    static constexpr const char* FrameTimesFile = "frametimes.txt";

private:
    void drawTimelineStrip();
    void drawParamPanel();
    std::string currentScene() const;
    void timeFrame();
    void writeFrameTimes() const;
    // The demo's end that needs no window: stop, the unused lists, frame times, recovery.
    void endOfDemo();

    std::unique_ptr<Demo> demo_;
    bool looped_ = false;
    // Developer mode: reload on save, and the last load's errors on screen.
    std::unique_ptr<ReloadOnSave> reloadOnSave_;
    ErrorPanel errorPanel_;
    std::unique_ptr<GLStatsFile> glStats_;
    TimelineStrip strip_;
    bool stripPinned_ = false;
    int stripRevision_ = -1; // the Demo's sync revision the strip's timeline was read at
    // Developer mode's parameter panel, made when it is first shown.
    bool panelEnabled_ = false;
    Gui::Options guiOptions_;
    std::unique_ptr<Gui> gui_;
    std::unique_ptr<DeveloperMode> developerMode_;
    std::unique_ptr<ParamPanel> paramPanel_;
    bool panelWasShown_ = false;
    std::chrono::steady_clock::time_point guiFrame_{};
    FrameTimes frameTimes_;
    std::chrono::steady_clock::time_point frameStart_{};
    int frameDemoTime_ = -1; // the demo time of the frame begun at frameStart_; -1 before the first
};

} // namespace democore
