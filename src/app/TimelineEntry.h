// TimelineEntry: one interval [start, end) of the demo during which a registered scene runs.
#pragma once

#include "app/FixedStepTimer.h"
#include "core/Scene.h"

#include <string>

namespace democore {

class TimelineEntry {
public:
    TimelineEntry(Scene* entryScene, int entryStart, int entryEnd, int entryLayer, std::string sceneName)
        : scene(entryScene), start(entryStart), end(entryEnd), layer(entryLayer), name(std::move(sceneName))
    {
    }

    bool isActive(int t) const { return start <= t && t < end; }
    // 0 at or before start, the linear place inside, 1 from end on.
    float position(int t) const;

    Scene* scene; // owned by the Demo's scene map
    FixedStepTimer timer{10, 30};
    int start;
    int end;
    int layer;
    std::string name;
};

} // namespace democore
