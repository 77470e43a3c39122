// app: the wiring, on top of every folder: System (window, clock, music, configuration), Demo
// (scenes and timeline), the developer keys, the loads the Demo delegates (DemoLoads), the
// live tuning (DeveloperMode), everything developer mode adds to a frame (DeveloperTools) and
// Application. Only here do the folders meet; each frame's time is pushed down from here once,
// into the sync clock.
//
// Application: the program's fixed wiring. It brings the demo up in the one order that works
// (window, textures, meshes, fonts, scenes, timeline, uploads, shaders, scene init), runs one
// frame at a time, and tears everything down. The demo program and the capture tool share it.
#pragma once

#include "app/Demo.h"
#include "app/DeveloperTools.h"
#include "core/DataPaths.h"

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
    const Demo& demo() const { return *demo_; }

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

    // What developer mode adds: reload on save, the panels, the strip's editor, the live tuning,
    // the frame times (tools and tests reach them here).
    DeveloperTools& developer() { return *developer_; }

private:
    void endOfDemo();

    std::unique_ptr<Demo> demo_;
    std::unique_ptr<DeveloperTools> developer_;
    bool looped_ = false;
    bool ended_ = false;
};

} // namespace democore
