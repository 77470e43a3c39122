// Limiter pipeline for input sample n (k = n - 6, the newest sample with full interpolation
// context): the peak of segment [k, k+1]; required gain r[k] covering both segments that
// touch sample k; running minimum of r over the last L values; instant-attack, one-pole
// release; a box average over L values. Sample k - L + 1 leaves with that average, which is
// made only of values at or below its own requirement.
#include "Limiter.h"

#include <algorithm>
#include <cmath>

namespace soundtrack {

const Limiter::Kernel& Limiter::kernel() {
    static const Kernel k = [] {
        Kernel result{};
        for (int p = 0; p < kPhases; ++p) {
            const double frac = (p + 1) / 4.0;
            for (int t = 0; t < kTaps; ++t) {
                const double x = frac - (t - (kHalfTaps - 1)); // distance to sample k + t - 5
                const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
                const double w = 0.5 + 0.5 * std::cos(M_PI * x / (kHalfTaps + 0.5));
                result[p][t] = static_cast<float>(sinc * w);
            }
        }
        return result;
    }();
    return k;
}

Limiter::Limiter(float ceilingDb, float lookaheadSeconds, float releaseSeconds, float sampleRate)
    : ceiling(std::pow(10.0f, ceilingDb / 20.0f)),
      lookahead(std::max(1, static_cast<int>(std::lround(lookaheadSeconds * sampleRate)))),
      releaseStep(1.0f - std::exp(-1.0f / (releaseSeconds * sampleRate))),
      smoothRing(static_cast<std::size_t>(lookahead), 1.0f),
      smoothSum(static_cast<double>(lookahead)) {
    std::size_t size = 1;
    while (size < static_cast<std::size_t>(lookahead + 4 * kTaps)) size *= 2;
    left.assign(size, 0.0f);
    right.assign(size, 0.0f);
    mask = size - 1;
}

float Limiter::history(int channel, long index) const {
    if (index < 0 || index >= count) return 0.0f;
    const auto& ring = channel == 0 ? left : right;
    return ring[static_cast<std::size_t>(index) & mask];
}

float Limiter::segmentPeak(long k) const {
    float peak = 0.0f;
    for (int c = 0; c < 2; ++c) {
        peak = std::max(peak, std::fabs(history(c, k)));
        for (const auto& taps : kernel()) {
            float y = 0.0f;
            for (int t = 0; t < kTaps; ++t) y += taps[t] * history(c, k + t - (kHalfTaps - 1));
            peak = std::max(peak, std::fabs(y));
        }
    }
    return peak;
}

void Limiter::process(float inLeft, float inRight, float& outLeft, float& outRight) {
    left[static_cast<std::size_t>(count) & mask] = inLeft;
    right[static_cast<std::size_t>(count) & mask] = inRight;
    ++count;
    outLeft = 0.0f;
    outRight = 0.0f;
    const long k = count - 1 - kHalfTaps;
    if (k < 0) return;

    const float segment = segmentPeak(k);
    const float peak = std::max(segment, previousSegment);
    previousSegment = segment;
    const float required = peak > ceiling ? ceiling / peak : 1.0f;

    while (!window.empty() && window.back().second >= required) window.pop_back();
    window.emplace_back(k, required);
    while (window.front().first <= k - lookahead) window.pop_front();
    const float minimum = window.front().second;

    released = std::min(minimum, released + (1.0f - released) * releaseStep);
    auto& slot = smoothRing[static_cast<std::size_t>(k % lookahead)];
    smoothSum += static_cast<double>(released) - static_cast<double>(slot);
    slot = released;

    const long out = k - lookahead + 1;
    if (out < 0) return;
    // Capped at unity against rounding in the running sum.
    const float gain = std::min(static_cast<float>(smoothSum / lookahead), 1.0f);
    outLeft = history(0, out) * gain;
    outRight = history(1, out) * gain;
}

float Limiter::truePeak(const std::vector<float>& interleaved, int channels) {
    const long frames = static_cast<long>(interleaved.size()) / channels;
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) {
        auto at = [&](long i) { return i < 0 || i >= frames ? 0.0f : interleaved[static_cast<std::size_t>(i * channels + c)]; };
        for (long k = 0; k < frames; ++k) {
            peak = std::max(peak, std::fabs(at(k)));
            for (const auto& taps : kernel()) {
                float y = 0.0f;
                for (int t = 0; t < kTaps; ++t) y += taps[t] * at(k + t - (kHalfTaps - 1));
                peak = std::max(peak, std::fabs(y));
            }
        }
    }
    return peak;
}

} // namespace soundtrack
