/*
 * Collects the off-beat edges and triggers of a timeline and words them. build walks the ramps,
 * then the tick lists, and passes their times through one check, so items come out grouped by
 * source and not sorted by time. line and summary turn the result into text.
 */
#include "OffBeatReport.h"

#include <cmath>

namespace syncplot {

OffBeatReport OffBeatReport::build(const democore::SyncTimeline& timeline)
{
    OffBeatReport report;
    auto check = [&](OffBeatItem::Kind kind, const std::string& name, int time, int row) {
        // An edge outside the range is neither drawn nor counted.
        if (time < timeline.from() || time > timeline.to())
            return;
        // Counted before the beat test, so checked_ also holds the times that lie on a beat and
        // summary can give a share of the whole.
        ++report.checked_;
        if (timeline.isOffBeat(time))
            report.items_.push_back({kind, name, time, timeline.beatOffset(time), row});
    };
    const auto& ramps = timeline.ramps();
    for (std::size_t i = 0; i < ramps.size(); ++i) {
        const int row = static_cast<int>(i);
        check(OffBeatItem::Kind::EventStart, ramps[i].name, ramps[i].start, row);
        // A zero-length event has one edge.
        if (ramps[i].end != ramps[i].start)
            check(OffBeatItem::Kind::EventEnd, ramps[i].name, ramps[i].end, row);
    }
    const auto& lists = timeline.tickLists();
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (const auto& tick : lists[i].ticks)
            check(OffBeatItem::Kind::Trigger, lists[i].name, tick.time, static_cast<int>(i));
    return report;
}

std::string OffBeatReport::line(const OffBeatItem& item)
{
    std::string what;
    switch (item.kind) {
    case OffBeatItem::Kind::EventStart:
        what = "event " + item.name + " start";
        break;
    case OffBeatItem::Kind::EventEnd:
        what = "event " + item.name + " end";
        break;
    case OffBeatItem::Kind::Trigger:
        what = "trigger " + item.name;
        break;
    }
    // The sign is dropped here because the direction follows as a word: an offset of -29.6 reads
    // "30 ms early".
    const long off = std::lround(std::fabs(item.offsetMs));
    return "off beat: " + what + " " + std::to_string(item.time) + " ms (" + std::to_string(off) + " ms " +
           (item.offsetMs > 0.0 ? "late" : "early") + ")";
}

std::string OffBeatReport::summary() const
{
    return std::to_string(items_.size()) + " of " + std::to_string(checked_) +
           " event edges and triggers off the beat";
}

} // namespace syncplot
