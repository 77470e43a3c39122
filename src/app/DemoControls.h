// DemoControls: what the developer keys do to the running demo. Demo fills it in; System and
// DeveloperKeys see only this, so neither reaches up to Demo itself.
#pragma once

namespace democore {

class System;

class DemoControls {
public:
    // The keys read before the clock advances (arrows, J, S, Space), once per frame.
    virtual void keysBeforeClock(System& system) = 0;

    virtual void togglePause() = 0;
    virtual void reloadScriptAndShaders() = 0;
    virtual void initScenes() = 0;
    virtual void deinitScenes() = 0;
    // The live tuning's undo, redo and save (F6, F7, F8); nothing where no script is edited.
    virtual void undoEdit() {}
    virtual void redoEdit() {}
    virtual void saveEdits() {}

protected:
    ~DemoControls() = default;
};

} // namespace democore
