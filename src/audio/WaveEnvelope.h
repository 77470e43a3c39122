// WaveEnvelope: the lowest and highest sample of the track's first channel under each pixel
// column of a time range, which draws the waveform at any zoom. The sync plot builds one for its
// picture; the timeline strip builds a fine one once and takes its views from it.
#pragma once

#include "audio/DecodedTrack.h"

#include <vector>

namespace democore {

class WaveEnvelope {
public:
    struct Column {
        float low = 0.0f;
        float high = 0.0f;
    };
    // One column per pixel of the widest plot.
    static constexpr int MaxColumns = 20'000;

    // Columns past the track's end (or before its start) are silent.
    static WaveEnvelope build(const DecodedTrack& track, int fromMs, int toMs, int columns);

    // The columns over [fromMs, toMs] taken from this envelope of [0, spanMs]: each one the hull
    // of the columns it covers, or the one it falls in where it is narrower than they are.
    WaveEnvelope view(int spanMs, double fromMs, double toMs, int columns) const;

    const std::vector<Column>& columns() const { return columns_; }

private:
    std::vector<Column> columns_;
};

} // namespace democore
