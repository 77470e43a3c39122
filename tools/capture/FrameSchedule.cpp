/*
 * Works out, in rising time order, the demo times a run steps through and which of them are
 * written out. Each grid time is computed from its frame number through frameTime, and kept frames
 * get consecutive numbers from 0. drawOnly is a separate pass over a finished list that changes
 * the drawn flags and nothing else.
 */
#include "FrameSchedule.h"

#include <algorithm>
#include <optional>

namespace capture {

int FrameSchedule::frameTime(int fromMs, int frame, int fps)
{
    // Rounded to the nearest millisecond in integers, halves upwards.
    const long long twice = 2000LL * frame + fps;
    // Frame 1 at 60 fps gives 2060 / 120 = 17 ms and frame 2 gives 4060 / 120 = 33 ms after
    // fromMs.
    return fromMs + static_cast<int>(twice / (2LL * fps));
}

std::vector<FrameSchedule::Slot> FrameSchedule::range(int gridMs, int fromMs, int toMs, int fps)
{
    std::vector<Slot> frames;
    int kept = 0;
    for (int k = 0;; ++k) {
        const int t = frameTime(gridMs, k, fps);
        if (t >= toMs)
            break;
        const bool keep = t >= fromMs;
        frames.push_back({t, keep, keep ? kept++ : -1, true});
    }
    return frames;
}

void FrameSchedule::drawOnly(std::vector<Slot>& frames, int drawFromMs, SlotOf slotOf)
{
    const long long fromSlot = slotOf(drawFromMs);
    // Backwards, so each frame knows the slot of the next kept one.
    std::optional<long long> keptSlot;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        const long long slot = slotOf(it->timeMs);
        if (it->keep)
            keptSlot = slot;
        // With slots of 100 ms, a frame at 420 is drawn when 480 is kept, as both are in slot 4.
        it->drawn = it->keep || it->timeMs >= drawFromMs || slot >= fromSlot || keptSlot == slot;
    }
}

std::vector<FrameSchedule::Slot> FrameSchedule::at(int fromMs, int fps, const std::vector<int>& timesMs, int untilMs)
{
    std::vector<int> wanted = timesMs;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    std::vector<Slot> frames;
    if (wanted.empty())
        return frames;
    std::size_t next = 0;
    int kept = 0;
    int k = 0;
    for (;; ++k) {
        const int t = frameTime(fromMs, k, fps);
        // Requested times before this grid frame go in first, which keeps the list in time order.
        while (next < wanted.size() && wanted[next] < t)
            frames.push_back({wanted[next++], true, kept++, false});
        if (next == wanted.size())
            break;
        if (wanted[next] == t) {
            frames.push_back({t, true, kept++, true});
            ++next;
        } else {
            frames.push_back({t, false, -1, true});
        }
        if (next == wanted.size())
            break;
    }
    // On from the grid frame the loop stopped at, which may not have been added.
    for (;; ++k) {
        const int t = frameTime(fromMs, k, fps);
        if (t >= untilMs)
            break;
        // back() exists because wanted was not empty; the test skips a grid frame that is already
        // the last entry.
        if (t > frames.back().timeMs)
            frames.push_back({t, false, -1, true});
    }
    return frames;
}

} // namespace capture
