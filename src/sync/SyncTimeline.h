// SyncTimeline: the demo's timing laid out for a picture of it. The scenes' places, the beat and
// bar grid of a bpm block, every event as a ramp and every trigger list as ticks, each marked
// when it sits more than one 60 Hz frame off a beat. The developer timeline strip and the sync
// plot tool both draw from it, so what they show is what the sync queries answer.
#pragma once

#include "sync/SyncManager.h"

#include <limits>
#include <string>
#include <vector>

namespace democore {

struct TimelineSpan {
    std::string name;
    int start = 0;
    int end = 0;
    int layer = 0;
};

struct TimelineBeat {
    int time = 0;
    int number = 0;       // counted from 0 at time 0
    bool barStart = false; // every fourth beat opens a bar
};

struct TimelineRamp {
    std::string name;
    int start = 0;
    int end = 0;
    bool offBeat = false; // its start or its end is off the grid
};

struct TimelineTick {
    int time = 0;
    int length = 0;
    int index = 0; // its place in the list, as the trigger queries count
    bool offBeat = false;
};

struct TimelineTicks {
    std::string name;
    std::vector<TimelineTick> ticks; // only those inside the span, in time order
    bool hasLength = false;          // some trigger of the list lasts
    // offBeatBefore[i]: how many of the first i ticks are off the beat, so a stretch of a long
    // list tells whether it holds one without a walk over it.
    std::vector<int> offBeatBefore;
};

class SyncTimeline {
public:
    static constexpr int BeatsPerBar = 4;
    // More beats than this in the span and the grid is left out: a hostile bpm would otherwise
    // size the beat list.
    static constexpr int MaxBeats = 20'000;
    // One 60 Hz frame: nearer to a beat than this counts as on it.
    static constexpr double FrameMs = 1000.0 / 60.0;

    // Reads the sync store over [from, to]. The grid follows the bpm block named gridName, or
    // the first one by name when gridName is empty or missing; without any there is no grid and
    // nothing counts as off the beat.
    // Ticks are read only over [ticksFrom, ticksTo] within the span: a view of part of it need not
    // read a hostile list whole.
    static SyncTimeline build(const SyncManager& sync, std::vector<TimelineSpan> scenes, int from, int to,
                              const std::string& gridName = {}, int ticksFrom = std::numeric_limits<int>::min(),
                              int ticksTo = std::numeric_limits<int>::max());

    int from() const { return from_; }
    int to() const { return to_; }
    // Where time t falls on a strip of the given left edge and width (t outside the span lands
    // outside the strip).
    double x(double t, double left, double width) const;

    const std::string& gridName() const { return gridName_; }
    float bpm() const { return bpm_; }
    double beatMs() const { return beatMs_; }
    bool hasGrid() const { return beatMs_ > 0.0; }
    // True when t is more than one frame from the nearest beat of the grid.
    bool isOffBeat(double t) const;
    // How far t lies from the nearest beat: positive after it (late), negative before it
    // (early); 0 without a grid.
    double beatOffset(double t) const;
    // The nearest point of the grid cut into division parts a beat (1 whole beats, 2 halves...);
    // t itself without a grid.
    double snap(double t, int division) const;
    // The finest of whole beats, halves, quarters and eighths whose parts are at least minPx
    // apart when a beat is beatPx wide; 0 when not even whole beats are.
    static int divisionFor(double beatPx, double minPx);

    const std::vector<TimelineSpan>& scenes() const { return scenes_; }
    const std::vector<TimelineBeat>& beats() const { return beats_; }
    const std::vector<TimelineRamp>& ramps() const { return ramps_; }
    const std::vector<TimelineTicks>& tickLists() const { return tickLists_; }

private:
    int from_ = 0;
    int to_ = 0;
    std::string gridName_;
    float bpm_ = 0.0f;
    double beatMs_ = 0.0;
    std::vector<TimelineSpan> scenes_;
    std::vector<TimelineBeat> beats_;
    std::vector<TimelineRamp> ramps_;
    std::vector<TimelineTicks> tickLists_;
};

} // namespace democore
