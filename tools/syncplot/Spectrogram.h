// Spectrogram: the track's first channel as levels over time and a logarithmic frequency axis,
// one column per pixel column and one row per pixel row of the plot, from Hann-windowed FFTs.
#pragma once

#include "audio/DecodedTrack.h"

#include <vector>

namespace syncplot {

class Spectrogram {
public:
    static constexpr int FftSize = 4096; // about 11 Hz a bin at 44.1 kHz, for the low bands
    static constexpr int MaxColumns = 20'000; // one FFT per pixel column of the widest plot
    static constexpr int MaxRows = 1024;      // one frequency band per pixel row
    static constexpr double LowHz = 40.0;
    static constexpr double HighHz = 16'000.0; // or the Nyquist frequency, if lower
    // Levels from FloorDb (0) to TopDb (1) against a full-scale sine.
    static constexpr double FloorDb = -96.0;
    static constexpr double TopDb = 0.0;

    static Spectrogram build(const democore::DecodedTrack& track, int fromMs, int toMs, int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // 0..1; row 0 is the lowest band.
    float level(int column, int row) const { return levels_[static_cast<std::size_t>(row * columns_ + column)]; }
    double lowHz() const { return lowHz_; }
    double highHz() const { return highHz_; }

private:
    int columns_ = 0;
    int rows_ = 0;
    double lowHz_ = LowHz;
    double highHz_ = HighHz;
    std::vector<float> levels_;
};

} // namespace syncplot
