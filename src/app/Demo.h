// Demo: owns the scenes and the timeline. It brings the program up (script, setup dialog, window,
// music) and down, feeds each active scene its position and fixed 10 ms steps, draws the active
// scenes in layer order, and carries the developer reload and timing-mark keys.
#pragma once

#include "app/DemoControls.h"
#include "app/DeveloperKeys.h"
#include "app/DeveloperMode.h"
#include "window/SetupChoice.h"
#include "core/Scene.h"
#include "app/TimelineEntry.h"
#include "window/WindowSetup.h"
#include "core/LoadProblems.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace democore {

// The real program's setup step: the dialog, shown with the defaults developer mode picks.
SetupChoice runSetupDialog();

class Demo final : public DemoControls {
public:
    // The last line of every run, however it ends.
    static constexpr const char* QuittingLine = "demo quitting..";

    // How the constructor brings the program up. The defaults are the real program: the setup
    // dialog, a window and the music. Tests and the capture program replace the steps they need.
    struct Startup {
        // Runs the setup dialog: the choices, the user turning away, or why it could not be shown.
        std::function<SetupChoice()> chooseSetup;
        bool openWindow = true;
        bool loadMusic = true;
    };

    explicit Demo(const std::string& scriptPath);
    Demo(const std::string& scriptPath, Startup startup);
    ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    bool isReady() const { return ready_; }
    // True when the dialog could not be shown or the window or GL start-up failed (a turned-away
    // dialog is not a failure).
    bool startupFailed() const { return startupFailed_; }
    const WindowSetup& setup() const { return setup_; }

    void addScene(const std::string& name, std::unique_ptr<Scene> scene);
    Scene* getScene(const std::string& name);
    void addTimelineEntry(const std::string& name, int start, int end, int layer);
    const std::vector<std::unique_ptr<TimelineEntry>>& timeline() const { return timeline_; }

    void initScenes() override;
    void deinitScenes() override;

    void start();
    void stop();
    void togglePause() override;
    bool isRunning() const { return running_; }

    void update();
    void draw();

    // Re-reads the script and reloads every shader program (F1, F2 and J in developer mode).
    void reloadScriptAndShaders() override;
    // Developer mode's live tuning: reloads go through it, and it takes undo, redo and save.
    void setDeveloperMode(DeveloperMode* developerMode) { developerMode_ = developerMode; }
    void undoEdit() override;
    void redoEdit() override;
    void saveEdits() override;
    // Counts the script reloads, so whatever shows the sync data knows when to read it again.
    int syncRevision() const { return syncRevision_; }

    DeveloperKeys& developerKeys() { return developerKeys_; }
    void keysBeforeClock(System& system) override { developerKeys_.beforeClock(system, *this); }
    // What the last script and shader loads found wrong (developer mode shows it).
    LoadProblems& loadProblems() { return loadProblems_; }

private:
    // A restart of the scenes, or an F2, the live tuning asked for since the last frame.
    void takeLiveTuningRequest();

    std::map<std::string, std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> retired_;
    std::vector<std::unique_ptr<TimelineEntry>> timeline_;
    WindowSetup setup_;
    bool ready_ = false;
    bool startupFailed_ = false;
    std::string scriptPath_;
    bool running_ = false;
    int syncRevision_ = 0;
    DeveloperKeys developerKeys_;
    LoadProblems loadProblems_;
    DeveloperMode* developerMode_ = nullptr;
};

} // namespace democore
