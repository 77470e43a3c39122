/*
 * Turns a stretch of the soundtrack into a grid of levels between 0 and 1. The build first works
 * out which FFT bins belong to each row, then runs one windowed transform per column and keeps the
 * loudest bin of each band. Levels are stored row after row with the lowest band first, the order
 * in which level() reads them back.
 */
#include "Spectrogram.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace syncplot {

Spectrogram Spectrogram::build(const democore::DecodedTrack& track, int fromMs, int toMs, int columns, int rows)
{
    Spectrogram out;
    out.columns_ = std::clamp(columns, 0, MaxColumns);
    out.rows_ = std::clamp(rows, 0, MaxRows);
    // Filled before the first early return, so an empty track, an empty range or a failed FFT
    // setup still gives a grid of the clamped size, with every level 0.
    out.levels_.assign(static_cast<std::size_t>(out.columns_) * static_cast<std::size_t>(out.rows_), 0.0f);
    if (track.empty() || out.columns_ == 0 || out.rows_ == 0 || toMs <= fromMs)
        return out;

    const double rate = track.sampleRate();
    out.highHz_ = std::min(HighHz, rate / 2.0);
    // Holding the low end to half the high end or less keeps the ratio at 2 or more, so the bands
    // still rise at very low sample rates.
    out.lowHz_ = std::min(LowHz, out.highHz_ / 2.0);
    constexpr int Bins = FftSize / 2;

    // Each pixel row takes the loudest FFT bin of its band (at least the bin nearest its middle).
    std::vector<int> firstBin(static_cast<std::size_t>(out.rows_));
    std::vector<int> lastBin(static_cast<std::size_t>(out.rows_));
    const double binHz = rate / FftSize;
    const double ratio = out.highHz_ / out.lowHz_;
    for (int r = 0; r < out.rows_; ++r) {
        const double lo = out.lowHz_ * std::pow(ratio, static_cast<double>(r) / out.rows_);
        const double hi = out.lowHz_ * std::pow(ratio, static_cast<double>(r + 1) / out.rows_);
        // Low bands can be narrower than a bin. At 44.1 kHz with 200 rows, row 0 runs from 40 to
        // 41.2 Hz, or bins 3.72 to 3.83, where ceil gives 4 and floor gives 3; clamping both
        // against mid, here 4, leaves that one bin instead of an empty range. The top row gets
        // bins 1443 to 1486.
        const int mid = std::clamp(static_cast<int>(std::lround(std::sqrt(lo * hi) / binHz)), 1, Bins - 1);
        firstBin[static_cast<std::size_t>(r)] = std::clamp(static_cast<int>(std::ceil(lo / binHz)), 1, mid);
        lastBin[static_cast<std::size_t>(r)] = std::clamp(static_cast<int>(std::floor(hi / binHz)), mid, Bins - 1);
    }

    // Given no buffer, kiss_fftr_alloc takes its state from malloc, hence free as the deleter.
    std::unique_ptr<void, decltype(&std::free)> cfg(kiss_fftr_alloc(FftSize, 0, nullptr, nullptr), &std::free);
    if (!cfg)
        return out;
    std::vector<float> window(FftSize);
    double windowSum = 0.0;
    for (int i = 0; i < FftSize; ++i) {
        window[static_cast<std::size_t>(i)] =
            0.5f - 0.5f * static_cast<float>(std::cos(2.0 * std::numbers::pi * i / (FftSize - 1)));
        windowSum += window[static_cast<std::size_t>(i)];
    }
    // A full-scale sine then reads 0 dB.
    const double scale = 2.0 / windowSum;

    std::vector<float> samples(FftSize);
    std::vector<kiss_fft_scalar> in(FftSize);
    std::vector<kiss_fft_cpx> spectrum(Bins + 1);
    std::vector<float> db(Bins);
    const double first = fromMs * rate / 1000.0;
    const double perColumn = (toMs - fromMs) * rate / 1000.0 / out.columns_;
    for (int c = 0; c < out.columns_; ++c) {
        // Ten seconds at 44.1 kHz over 1000 columns is 441 samples a column, so column 0 is
        // centred on sample 220. The window stays 4096 samples long however narrow the column is.
        const auto centre = static_cast<std::int64_t>(first + (c + 0.5) * perColumn);
        // Samples outside the track read as silence.
        track.waveData(centre + FftSize / 2, samples.data(), FftSize);
        for (int i = 0; i < FftSize; ++i)
            in[static_cast<std::size_t>(i)] = samples[static_cast<std::size_t>(i)] * window[static_cast<std::size_t>(i)];
        kiss_fftr(static_cast<kiss_fftr_cfg>(cfg.get()), in.data(), spectrum.data());
        for (int k = 0; k < Bins; ++k) {
            const double magnitude =
                std::hypot(spectrum[static_cast<std::size_t>(k)].r, spectrum[static_cast<std::size_t>(k)].i) * scale;
            // The lower bound keeps log10 away from zero; 1e-9 reads as -180 dB, far below
            // FloorDb, and so ends as level 0.
            db[static_cast<std::size_t>(k)] = static_cast<float>(20.0 * std::log10(std::max(magnitude, 1e-9)));
        }
        for (int r = 0; r < out.rows_; ++r) {
            const auto begin = db.begin() + firstBin[static_cast<std::size_t>(r)];
            const auto end = db.begin() + lastBin[static_cast<std::size_t>(r)] + 1;
            const double loudest = *std::max_element(begin, end);
            // With the range of -96 to 0 dB, -48 dB becomes 0.5.
            out.levels_[static_cast<std::size_t>(r * out.columns_ + c)] =
                static_cast<float>(std::clamp((loudest - FloorDb) / (TopDb - FloorDb), 0.0, 1.0));
        }
    }
    return out;
}

} // namespace syncplot
