// ReloadOnSave: developer mode's reload when a file is saved. It watches the script's folder,
// the shader folder and the scenes' text folder; a saved script or scene text acts as F2 does
// (script and shaders reloaded, scenes restarted), a saved shader reloads the shaders alone.
// The music and the clock are left alone.
#pragma once

#include "developer/FileWatch.h"
#include "developer/ReloadScheduler.h"

#include <memory>
#include <string>
#include <vector>

namespace democore {

class Demo;
class DeveloperMode;

class ReloadOnSave {
public:
    // Watches with the platform's file watch.
    explicit ReloadOnSave(const std::string& scriptPath);
    ReloadOnSave(std::unique_ptr<FileWatch> watch, const std::string& scriptPath);

    // Once per frame with the frame's real time in ms: one look at the watch (it never blocks)
    // and, once a save has settled, its reload. With the live tuning, the script's change is
    // told by its bytes: the demo's own save does nothing, another program's reloads, or, with
    // unsaved edits, is a conflict that keeps the demo's version; a scene text saved while edits
    // are unsaved restarts the scenes without reading the script again.
    void update(Demo& demo, int nowMs, DeveloperMode* developerMode = nullptr);

private:
    std::unique_ptr<FileWatch> watch_;
    ReloadScheduler scheduler_;
    std::vector<FileWatch::Change> changes_;
    std::string script_; // the script's path as the watch names it
};

} // namespace democore
