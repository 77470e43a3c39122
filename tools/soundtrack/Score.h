// The written-out piece: every note with its time, and the mixer automation lanes.
#pragma once

#include "Automation.h"
#include "NoteEvent.h"

#include <array>
#include <vector>

namespace soundtrack {

enum class Lane {
    PadsGain,
    BassGain,
    LeadGain,
    DrumsGain,
    FxGain,
    PadsCutoff,    // Hz, low-pass over the whole pad group
    LeadCutoff,    // Hz, low-pass over the lead group
    PadsWidth,     // stereo width of the pads, 1 = as played
    ReverbSend,    // multiplier on every group's reverb send
    ReverbDecay,   // seconds to -60 dB
    DelaySend,     // lead group into the ping-pong delay
    DelayFeedback,
    Duck,          // depth of the kick's pumping on pads and bass, 0..1
    MasterGain,
    Count
};

class Score {
public:
    Score();

    void add(const NoteEvent& event);
    Automation& lane(Lane which) { return lanes[static_cast<std::size_t>(which)]; }
    const Automation& lane(Lane which) const { return lanes[static_cast<std::size_t>(which)]; }
    // Events ordered by start time (stable for equal times).
    const std::vector<NoteEvent>& events() const;

private:
    std::vector<NoteEvent> notes;
    mutable bool sorted = true;
    mutable std::vector<NoteEvent> ordered;
    std::array<Automation, static_cast<std::size_t>(Lane::Count)> lanes;
};

} // namespace soundtrack
