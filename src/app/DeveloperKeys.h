// DeveloperKeys: every key of developer mode in one place, in the order a frame reads them.
// Before the clock advances: arrows move time (shift for fine steps), J jumps, S mutes, Space
// pauses. While the Demo updates: F1, F2 and J reload (F2 and J also restart the scenes), S
// flips the sound switch, Enter marks a stretch of time in the log, F4 dumps the script, T shows
// or hides the timeline strip, F5 the parameter panel, F6, F7 and F8 undo, redo and save its
// edits. While the panel has the keyboard (its gate says so) none of them acts; Escape is not
// one of them.
#pragma once

#include "core/DataPaths.h"
#include "developer/InputGate.h"
#include "developer/TimelineStripLayout.h"

#include <cstddef>
#include <string>
#include <vector>

namespace democore {

class DemoControls;
class System;

class DeveloperKeys {
public:
    void beforeClock(System& system, DemoControls& demo);
    void duringUpdate(System& system, DemoControls& demo);

    // Where F4 writes the dump (the state folder when the program runs from an installed data set).
    void setDumpPath(std::string path) { dumpPath_ = std::move(path); }
    // The marks of this run, for the timeline strip; beyond this many the oldest give way.
    static constexpr std::size_t MaxMarks = 100;
    bool stripShown() const { return stripShown_; }
    bool panelShown() const { return panelShown_; }
    // What the parameter panel holds of the keyboard and the mouse, set after each of its frames.
    InputGate& gate() { return gate_; }
    // The finished marks and, while Enter is held, the one being taken, up to now.
    std::vector<TimelineMark> marksUntil(int now) const;

private:
    std::string dumpPath_ = DataPaths::ScriptDump;
    bool markPending_ = false;
    int markStart_ = 0;
    std::vector<TimelineMark> marks_;
    bool stripShown_ = false;
    bool panelShown_ = false;
    InputGate gate_;
};

} // namespace democore
