// SyncCues: a scene's reads of events and trigger lists by name. A name the script does not
// define gets the look-up's log line and then reads as never started: value 0, count 0,
// pulse 0, so a damaged script dims a scene instead of ending the demo.
#pragma once

#include <string>

namespace democore {

class SyncCues {
public:
    // The frame's demo time in milliseconds.
    static int now();
    // The event's 0..1 ramp at the frame's time.
    static float value(const std::string& event);
    static bool started(const std::string& event);
    // How many triggers of the list the frame's time has reached.
    static int passed(const std::string& triggers);
    // The list's decaying pulse, at most 1.
    static float pulse(const std::string& triggers);
};

} // namespace democore
