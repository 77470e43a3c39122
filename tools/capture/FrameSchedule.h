// FrameSchedule: the demo times the capture renders, in order, and which of them are kept.
// Frame k of a run falls at from + round(k * 1000 / fps) ms, so the clock never drifts.
#pragma once

#include <vector>

namespace capture {

class FrameSchedule {
public:
    struct Slot {
        int timeMs;
        bool keep; // written out, not only simulated
        int index; // number of the kept frame (0, 1, ...); -1 for frames only simulated
        bool regular = true; // on the fps grid; false for a requested time added between two frames
        bool drawn = true;   // false: caught up on, every update and draw call run but no pixels
    };

    // Every frame of the grid starting at gridMs that falls in [gridMs, toMs); those from fromMs
    // on are kept, numbered from 0.
    static std::vector<Slot> range(int gridMs, int fromMs, int toMs, int fps);
    // Frames from fromMs at fps up to the last requested time (or on to untilMs, not included);
    // the requested times themselves are added where they fall between two frames and are the
    // only ones kept.
    static std::vector<Slot> at(int fromMs, int fps, const std::vector<int>& timesMs, int untilMs = 0);

    // Catching up: only the kept frames, the frames from drawFromMs on and those that share a
    // slot of slotOf with a kept frame or with drawFromMs are drawn (a picture kept for a
    // slot may be shown again by the frames after it).
    using SlotOf = long long (*)(int ms);
    static void drawOnly(std::vector<Slot>& frames, int drawFromMs, SlotOf slotOf);

    static int frameTime(int fromMs, int frame, int fps);
};

} // namespace capture
