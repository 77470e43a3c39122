/*
 * Lays out sync data over a span of time for drawing. build picks a beat grid first, because the
 * beats, the event ramps and the trigger ticks are all measured against it. The remaining methods
 * convert times to positions, measure the distance to the beat and snap times to the grid.
 */
#include "sync/SyncTimeline.h"

#include <algorithm>
#include <cmath>

namespace democore {

SyncTimeline SyncTimeline::build(const SyncManager& sync, std::vector<TimelineSpan> scenes, int from, int to,
                                 const std::string& gridName, int ticksFrom, int ticksTo)
{
    SyncTimeline timeline;
    timeline.from_ = from;
    // Keeps the span from being empty, since x() divides by its length.
    timeline.to_ = to > from ? to : from + 1;
    timeline.scenes_ = std::move(scenes);

    const auto& bpms = sync.bpms();
    auto grid = bpms.find(gridName);
    // An unknown grid name falls back to the first counter in name order.
    if (grid == bpms.end())
        grid = bpms.begin();
    if (grid != bpms.end() && std::isfinite(grid->second.bpm()) && grid->second.bpm() > 0.0f) {
        timeline.gridName_ = grid->first;
        timeline.bpm_ = grid->second.bpm();
        // Milliseconds per beat: 120 beats per minute give 500.
        timeline.beatMs_ = 60000.0 / timeline.bpm_;
    }

    if (timeline.hasGrid()) {
        const double span = static_cast<double>(timeline.to_) - timeline.from_;
        // A span with too many beats gets no beat marks, but beatMs_ stays set, so off-beat flags
        // and snapping still work.
        if (span / timeline.beatMs_ <= MaxBeats) {
            // Beats are counted from time 0, as the beat counters count them.
            const long first = static_cast<long>(std::ceil(timeline.from_ / timeline.beatMs_));
            for (long n = std::max(first, 0L);; ++n) {
                // Multiplied afresh for each beat, so rounding errors do not add up along the
                // span.
                const double t = n * timeline.beatMs_;
                if (t > timeline.to_)
                    break;
                timeline.beats_.push_back(
                    {static_cast<int>(std::lround(t)), static_cast<int>(n), n % BeatsPerBar == 0});
            }
        }
    }

    for (const auto& [name, event] : sync.events()) {
        const long start = event.getTime();
        // A negative length counts as zero, which keeps end from falling before start.
        const long end = start + std::max(event.getLength(), 0);
        // Events that only touch an edge of the span are kept, and those reaching beyond it are
        // not clipped.
        if (end < timeline.from_ || start > timeline.to_)
            continue;
        const bool off = timeline.isOffBeat(static_cast<double>(start)) || timeline.isOffBeat(static_cast<double>(end));
        timeline.ramps_.push_back({name, static_cast<int>(start), static_cast<int>(end), off});
    }

    for (const auto& [name, list] : sync.triggerLists()) {
        TimelineTicks ticks{name, {}, false, {}};
        // The list is sorted: only the part inside the span is read.
        const auto& all = list.triggers();
        const auto first = std::lower_bound(all.begin(), all.end(), std::max(timeline.from_, ticksFrom),
                                            [](const Trigger& t, int time) { return t.time < time; });
        // Searching from first on means last cannot come before it, so a ticksFrom later than
        // ticksTo gives an empty range and not a negative size.
        const auto last = std::upper_bound(first, all.end(), std::min(timeline.to_, ticksTo),
                                           [](int time, const Trigger& t) { return time < t.time; });
        ticks.ticks.resize(static_cast<std::size_t>(last - first));
        // Running totals with one extra entry: element i counts the off-beat ticks among the first
        // i. Flags off, on, off give 0, 1, 1, 2, so the count for any stretch is one subtraction.
        ticks.offBeatBefore.resize(ticks.ticks.size() + 1);
        ticks.offBeatBefore[0] = 0;
        int offBeats = 0;
        // The nearest beat by one multiplication: a hostile list is read in a frame.
        const double perBeat = timeline.hasGrid() ? 1.0 / timeline.beatMs_ : 0.0;
        auto out = ticks.ticks.begin();
        for (auto it = first; it != last; ++it, ++out) {
            // Times are never negative in a loaded list; a cast rounds faster than the library.
            const double beats = it->time * perBeat;
            // Adding 0.5 and truncating rounds to the nearest beat: 1240 ms at 500 ms per beat is
            // 2.48, so beat 2, 240 ms away. Truncation goes towards zero, hence the library call
            // for negative times.
            const double nearest = it->time >= 0 ? static_cast<double>(static_cast<long>(beats + 0.5)) : std::round(beats);
            const double offset = it->time - nearest * timeline.beatMs_;
            *out = {it->time, it->length, static_cast<int>(it - all.begin()),
                    timeline.hasGrid() && std::fabs(offset) > FrameMs};
            ticks.hasLength = ticks.hasLength || it->length > 0;
            offBeats += out->offBeat ? 1 : 0;
            ticks.offBeatBefore[static_cast<std::size_t>(out - ticks.ticks.begin()) + 1] = offBeats;
        }
        timeline.tickLists_.push_back(std::move(ticks));
    }
    return timeline;
}

double SyncTimeline::x(double t, double left, double width) const
{
    // Linear, and not clamped to the picture. With a span of 1000 to 3000, left 10 and width 200,
    // time 2000 lands at 110.
    return left + (t - from_) * width / (static_cast<double>(to_) - from_);
}

bool SyncTimeline::isOffBeat(double t) const
{
    return hasGrid() && std::fabs(beatOffset(t)) > FrameMs;
}

double SyncTimeline::beatOffset(double t) const
{
    if (!hasGrid())
        return 0.0;
    // Signed distance to the nearest beat: at 500 ms per beat, 1240 gives 240 and 1300 gives -200.
    return t - std::round(t / beatMs_) * beatMs_;
}

double SyncTimeline::snap(double t, int division) const
{
    if (!hasGrid() || division < 1)
        return t;
    // With 500 ms beats and division 4 the step is 125, so 1200 snaps to 1250.
    const double step = beatMs_ / division;
    return std::round(t / step) * step;
}

// Picks the finest division whose steps are still at least minPx wide. A 40 pixel beat with a
// minimum of 12 gives 2, as quarters would be 10. The answer is 0 when even a whole beat is too
// narrow, and snap leaves times alone for that value.
int SyncTimeline::divisionFor(double beatPx, double minPx)
{
    int division = 0;
    for (const int d : {1, 2, 4, 8})
        if (beatPx / d >= minPx)
            division = d;
    return division;
}

} // namespace democore
