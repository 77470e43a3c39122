// DeveloperTools: what developer mode adds to the program, in one owner: reload on save, the
// error panel, the timeline strip with its sync editor, the parameter panel with the live tuning
// under it, the GL stats file and the frame times. Application makes one beside its Demo and
// calls it at fixed points of a frame; outside developer mode each call does nothing but keep
// the frame's clock (a capture may still pin the strip).
#pragma once

#include "app/Demo.h"
#include "app/DeveloperMode.h"
#include "app/ReloadOnSave.h"
#include "core/FrameTimes.h"
#include "developer/ErrorPanel.h"
#include "developer/GLStatsFile.h"
#include "developer/Gui.h"
#include "developer/ParamPanel.h"
#include "developer/TimelineEditor.h"
#include "developer/TimelineStrip.h"
#include "window/PointerState.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace democore {

class DeveloperTools {
public:
    DeveloperTools(Demo& demo, std::string scriptPath);
    ~DeveloperTools();
    DeveloperTools(const DeveloperTools&) = delete;
    DeveloperTools& operator=(const DeveloperTools&) = delete;

    // Shows the timeline strip whatever the mode and the T key say (for tools that capture it).
    void pinTimelineStrip(bool on) { stripPinned_ = on; }

    // Developer mode only: the live GL object counts rewritten to path about once a second (a
    // soak run watches them); nothing changes in the log or on screen.
    void writeGLStatsTo(const std::string& path) { glStats_ = std::make_unique<GLStatsFile>(path); }

    // Developer mode only: F5 shows and hides the parameter panel over the picture. Only the demo
    // program asks for it, so captures never draw it; its Gui exists once it is shown. Asked before
    // the scenes start, it also brings the live tuning (edits, F6, F7, F8) with it.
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

    // --- The points of the program Application calls ---

    // After the shaders, before the scenes start: the live tuning, when the panel was asked for.
    void beforeScenesStart();
    // After the scenes start: the watch for saves.
    void afterScenesStart();
    // A frame lasts from one frame's clock tick to the next one's.
    void timeFrame();
    // The window's message of this frame was taken: the pointer is read afresh.
    void eventTaken() { pointer_.reset(); }
    // Before the scenes update: a save seen since the last frame reloads.
    void beforeUpdate();
    // After the scenes and the debug overlay drew: the error panel, the strip, the panel and
    // the GL counts.
    void drawOver();
    // However the demo ends: the frame times beside the log (when frames ran) and no edit lost.
    void endOfDemo(bool looped);

private:
    void drawTimelineStrip();
    // The strip as a sync editor: pointer, keys and taps of this frame.
    void editTimelineStrip();
    // The pointer of this frame, read once for the strip and the panel together.
    PointerState framePointer();
    void logStripLayout();
    void drawParamPanel();
    std::string currentScene() const;
    void writeFrameTimes() const;

    Demo& demo_;
    std::string scriptPath_;
    // Reload on save, and the last load's errors on screen.
    std::unique_ptr<ReloadOnSave> reloadOnSave_;
    ErrorPanel errorPanel_;
    std::unique_ptr<GLStatsFile> glStats_;
    TimelineStrip strip_;
    bool stripPinned_ = false;
    std::uint64_t stripRevision_ = 0; // the sync store's revision the strip's timeline was read at
    bool stripRead_ = false;
    std::pair<int, int> stripTicks_{0, 0}; // the stretch its ticks were read over
    TimelineEditor stripEditor_;
    std::optional<WaveEnvelope> wave_; // the soundtrack's, built once at the first close zoom
    std::optional<PointerState> pointer_;
    std::string loggedLayout_;
    // The parameter panel, made when it is first shown.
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
