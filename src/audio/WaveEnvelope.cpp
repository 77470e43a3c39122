/*
 * Reduces audio to one low and one high value per column. The build step reads a track's samples
 * in chunks, while view works only on columns already built, so zooming never reads the track
 * again. Both divide the range evenly and leave a column at zero where the range lies outside the
 * source.
 */
#include "audio/WaveEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace democore {

WaveEnvelope WaveEnvelope::build(const DecodedTrack& track, int fromMs, int toMs, int columns)
{
    WaveEnvelope envelope;
    columns = std::clamp(columns, 0, MaxColumns);
    envelope.columns_.resize(static_cast<std::size_t>(columns));
    if (track.empty() || columns == 0 || toMs <= fromMs)
        return envelope;

    const double rate = track.sampleRate();
    const double first = fromMs * rate / 1000.0;
    const double perColumn = (toMs - fromMs) * rate / 1000.0 / columns;
    constexpr int Chunk = 4096;
    std::vector<float> block(Chunk);
    for (int c = 0; c < columns; ++c) {
        // Only the part of the column inside the track is read: a long range past its end costs nothing.
        std::int64_t begin = static_cast<std::int64_t>(std::floor(first + c * perColumn));
        // Each column spans at least one frame: 10 frames over 20 columns give 0.5 frames each, so
        // columns 0 and 1 both read frame 0.
        std::int64_t end = std::max(begin + 1, static_cast<std::int64_t>(std::floor(first + (c + 1) * perColumn)));
        // Clamped only after end is derived from the raw begin. A column over frames -5 to -3 then
        // becomes 0 to -3 and is skipped, instead of picking up frame 0.
        begin = std::max<std::int64_t>(begin, 0);
        end = std::min(end, track.frames());
        Column& column = envelope.columns_[static_cast<std::size_t>(c)];
        bool any = false;
        for (std::int64_t at = begin; at < end; at += Chunk) {
            const int count = static_cast<int>(std::min<std::int64_t>(Chunk, end - at));
            track.waveData(at + count, block.data(), count);
            const auto [low, high] = std::minmax_element(block.begin(), block.begin() + count);
            // The first chunk replaces the zero defaults; otherwise a column wholly above zero
            // would keep a low of 0.
            column.low = any ? std::min(column.low, *low) : *low;
            column.high = any ? std::max(column.high, *high) : *high;
            any = true;
        }
    }
    return envelope;
}

WaveEnvelope WaveEnvelope::view(int spanMs, double fromMs, double toMs, int columns) const
{
    WaveEnvelope out;
    columns = std::clamp(columns, 0, MaxColumns);
    out.columns_.resize(static_cast<std::size_t>(columns));
    const auto count = static_cast<std::int64_t>(columns_.size());
    if (count == 0 || spanMs <= 0 || columns == 0 || !(toMs > fromMs))
        return out;
    const double perMs = static_cast<double>(count) / spanMs;
    const double step = (toMs - fromMs) / columns;
    for (int c = 0; c < columns; ++c) {
        const double a = (fromMs + c * step) * perMs;
        const double b = (fromMs + (c + 1) * step) * perMs;
        auto begin = static_cast<std::int64_t>(std::floor(a));
        // Rounded outward so no peak is lost: with 100 columns over 1000 ms, 25 to 50 ms maps to
        // 2.5 to 5.0 and takes columns 2, 3 and 4.
        auto end = std::max(begin + 1, static_cast<std::int64_t>(std::ceil(b)));
        begin = std::max<std::int64_t>(begin, 0);
        end = std::min(end, count);
        Column& column = out.columns_[static_cast<std::size_t>(c)];
        for (std::int64_t i = begin; i < end; ++i) {
            const Column& in = columns_[static_cast<std::size_t>(i)];
            column.low = i == begin ? in.low : std::min(column.low, in.low);
            column.high = i == begin ? in.high : std::max(column.high, in.high);
        }
    }
    return out;
}

} // namespace democore
