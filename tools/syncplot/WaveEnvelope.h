// WaveEnvelope: the lowest and highest sample of the track's first channel under each pixel
// column of a time range, which draws the waveform at any zoom.
#pragma once

#include "audio/DecodedTrack.h"

#include <vector>

namespace syncplot {

class WaveEnvelope {
public:
    struct Column {
        float low = 0.0f;
        float high = 0.0f;
    };
    // One column per pixel of the widest plot.
    static constexpr int MaxColumns = 20'000;

    // Columns past the track's end (or before its start) are silent.
    static WaveEnvelope build(const democore::DecodedTrack& track, int fromMs, int toMs, int columns);

    const std::vector<Column>& columns() const { return columns_; }

private:
    std::vector<Column> columns_;
};

} // namespace syncplot
