// DemoTimeline: the demo's one hard-coded content list, where each scene sits on the timeline.
// Application builds the timeline from it; the sync plot tool draws it.
#pragma once

#include "sync/SyncTimeline.h"

#include <vector>

namespace democore {

struct DemoTimeline {
    struct Slot {
        const char* name;
        int start;
        int end;
        int layer;
    };

    static constexpr Slot Slots[] = {
        {"title", 0, 15000, 5000},
        {"summer", 15000, 75000, 4000},
        {"zived", 75000, 134000, 4000},
        {"yore", 134000, 199000, 4000},
    };

    static std::vector<TimelineSpan> spans()
    {
        std::vector<TimelineSpan> out;
        for (const Slot& slot : Slots)
            out.push_back({slot.name, slot.start, slot.end, slot.layer});
        return out;
    }
};

} // namespace democore
