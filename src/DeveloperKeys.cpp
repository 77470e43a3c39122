/*
 * Polls the developer keys in two passes and turns them into calls on the System and the demo.
 * beforeClock() covers seeking, jumping and pausing; duringUpdate() covers reloads, the script
 * dump and the timing marks. A mark spans several duringUpdate() calls through markPending_ and
 * markStart_, and marksUntil() hands out the finished marks plus the one still open.
 */
#include "DeveloperKeys.h"

#include "DemoControls.h"
#include "DemoStartup.h"
#include "System.h"
#include "core/Log.h"
#include "core/VirtualKeys.h"

#include <sstream>

namespace democore {

void DeveloperKeys::beforeClock(System& system, DemoControls& demo)
{
    const bool shift = system.keyDown(vk::Shift);
    if (system.keyDown(vk::Left))
        system.seek(shift ? -2 : -1000);
    if (system.keyDown(vk::Right))
        system.seek(shift ? 2 : 1000);
    if (system.keyPressed(vk::J))
        system.jumpToJumpTime();
    if (system.keyPressed(vk::S))
        system.toggleMute();
    if (system.keyPressed(vk::Space))
        demo.togglePause();
}

void DeveloperKeys::duringUpdate(System& system, DemoControls& demo)
{
    const bool f1 = system.keyDown(vk::F1);
    const bool f2 = system.keyDown(vk::F2);
    const bool j = system.keyDown(vk::J);
    const bool s = system.keyDown(vk::S);

    if (f1 || f2 || j) {
        demo.reloadScriptAndShaders();
        // F1 stops after the reload; F2 and J also restart the scenes, once the new script and
        // shaders are in place.
        if (f2 || j) {
            demo.deinitScenes();
            demo.initScenes();
        }
    }
    if (s)
        system.setSoundEnabled(!system.isSoundEnabled());

    const bool enter = system.keyDown(vk::Enter);
    // markPending_ turns the held key into one start and one end: Enter down at 12000 and up at
    // 12500 logs "12000 500".
    if (enter && !markPending_) {
        markPending_ = true;
        markStart_ = system.getTime();
    } else if (!enter && markPending_) {
        std::ostringstream mark;
        mark << markStart_ << ' ' << (system.getTime() - markStart_);
        Log::unstamped(mark.str());
        markPending_ = false;
        // The oldest mark makes room for the new one.
        if (marks_.size() >= MaxMarks)
            marks_.erase(marks_.begin());
        marks_.push_back({markStart_, system.getTime()});
    }

    if (system.keyPressed(vk::T))
        stripShown_ = !stripShown_;

    if (system.keyPressed(vk::F4)) {
        dumpScriptTo(dumpPath_);
        Log::write("script dumped to ", dumpPath_);
    }
}

std::vector<TimelineMark> DeveloperKeys::marksUntil(int now) const
{
    std::vector<TimelineMark> marks = marks_;
    if (markPending_)
        marks.push_back({markStart_, now});
    return marks;
}

} // namespace democore
