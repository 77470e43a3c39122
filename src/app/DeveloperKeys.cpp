/*
 * Turns the developer keys into calls on System and DemoControls in two passes, beforeClock for
 * the keys that move or hold time and duringUpdate for the rest. Both passes build a GatedKeys
 * first, so the gate decides which keys count. Between frames the object keeps the mark that Enter
 * has begun, the finished marks and the two visibility switches.
 */
#include "app/DeveloperKeys.h"

#include "app/DemoControls.h"
#include "app/DemoLoads.h"
#include "app/System.h"
#include "core/Log.h"
#include "core/VirtualKeys.h"

#include <sstream>

namespace democore {

namespace {

// The window's keys as far as the gate lets them through. Shift only changes what the arrows
// do, so it is read as it is.
struct GatedKeys {
    System& system;
    InputGate& gate;

    GatedKeys(System& sys, InputGate& g) : system(sys), gate(g)
    {
        // The gate looks at the real key state each time a GatedKeys is built, before any key is
        // asked for.
        gate.refresh([this](int vk) { return system.keyDown(vk); });
    }
    bool down(int vk) const { return gate.passes(vk) && system.keyDown(vk); }
    bool pressed(int vk) const { return gate.passes(vk) && system.keyPressed(vk); }
};

} // namespace

void DeveloperKeys::beforeClock(System& system, DemoControls& demo)
{
    const GatedKeys keys(system, gate_);
    const bool shift = system.keyDown(vk::Shift);
    if (keys.down(vk::Left))
        system.seek(shift ? -2 : -1000);
    if (keys.down(vk::Right))
        system.seek(shift ? 2 : 1000);
    if (keys.pressed(vk::J))
        system.jumpToJumpTime();
    if (keys.pressed(vk::S))
        system.toggleMute();
    if (keys.pressed(vk::Space))
        demo.togglePause();
}

void DeveloperKeys::duringUpdate(System& system, DemoControls& demo)
{
    const GatedKeys keys(system, gate_);
    const bool f1 = keys.down(vk::F1);
    const bool f2 = keys.down(vk::F2);
    const bool j = keys.down(vk::J);
    const bool s = keys.down(vk::S);

    if (f1 || f2 || j) {
        demo.reloadScriptAndShaders();
        // The restart follows the reload, so init reads the new script values.
        if (f2 || j) {
            demo.deinitScenes();
            demo.initScenes();
        }
    }
    if (s)
        system.setSoundEnabled(!system.isSoundEnabled());

    const bool enter = keys.down(vk::Enter);
    // markPending_ turns a held key into one press and one release: Enter down at 12000 and up at
    // 12500 logs "12000 500" and keeps the mark 12000 to 12500.
    if (enter && !markPending_) {
        markPending_ = true;
        markStart_ = system.getTime();
    } else if (!enter && markPending_) {
        std::ostringstream mark;
        mark << markStart_ << ' ' << (system.getTime() - markStart_);
        Log::unstamped(mark.str());
        markPending_ = false;
        if (marks_.size() >= MaxMarks)
            marks_.erase(marks_.begin());
        marks_.push_back({markStart_, system.getTime()});
    }

    if (keys.pressed(vk::T))
        stripShown_ = !stripShown_;
    if (keys.pressed(vk::F5))
        panelShown_ = !panelShown_;

    if (keys.pressed(vk::F6))
        demo.undoEdit();
    if (keys.pressed(vk::F7))
        demo.redoEdit();
    if (keys.pressed(vk::F8))
        demo.saveEdits();

    if (keys.pressed(vk::F4)) {
        dumpScriptTo(dumpPath_);
        Log::write("script dumped to ", dumpPath_);
    }
}

std::vector<TimelineMark> DeveloperKeys::marksUntil(int now) const
{
    std::vector<TimelineMark> marks = marks_;
    // The open mark goes only into the returned copy; marks_ gets it when Enter is released.
    if (markPending_)
        marks.push_back({markStart_, now});
    return marks;
}

} // namespace democore
