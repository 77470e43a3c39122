// OffBeatReport: every event edge and trigger of a timeline that lies more than one 60 Hz frame
// off a beat, with how far off, as the plot marks them and as lines for the shell.
#pragma once

#include "sync/SyncTimeline.h"

#include <string>
#include <vector>

namespace syncplot {

struct OffBeatItem {
    enum class Kind { EventStart, EventEnd, Trigger };
    Kind kind = Kind::EventStart;
    std::string name;
    int time = 0;
    double offsetMs = 0.0; // from the nearest beat: positive late, negative early
    int row = 0;           // index into the timeline's ramps (events) or tick lists (triggers)
};

class OffBeatReport {
public:
    static OffBeatReport build(const democore::SyncTimeline& timeline);

    const std::vector<OffBeatItem>& items() const { return items_; }
    // Event edges and triggers looked at.
    int checked() const { return checked_; }

    // "off beat: event late start 1030 ms (30 ms late)"
    static std::string line(const OffBeatItem& item);
    // "2 of 14 event edges and triggers off the beat"
    std::string summary() const;

private:
    std::vector<OffBeatItem> items_;
    int checked_ = 0;
};

} // namespace syncplot
