// Look-ahead brickwall limiter on inter-sample peaks. The gain is guaranteed to be at or below
// what every (4x oversampled) peak needs by the time that peak reaches the output, so the
// output stays under the ceiling; the gain ramps down over the look-ahead and recovers slowly.
#pragma once

#include <array>
#include <deque>
#include <utility>
#include <vector>

namespace soundtrack {

class Limiter {
public:
    Limiter(float ceilingDb, float lookaheadSeconds, float releaseSeconds, float sampleRate);

    // Samples between input and the matching output: the interpolator needs kHalfTaps samples
    // after the newest analysed one, and the box average spans the look-ahead.
    int latency() const { return lookahead + kHalfTaps - 1; }
    void process(float inLeft, float inRight, float& outLeft, float& outRight);
    // Largest absolute value between samples around the newest one, estimated like a
    // true-peak meter (4x oversampling with a windowed-sinc interpolator).
    static float truePeak(const std::vector<float>& interleaved, int channels);

private:
    static constexpr int kHalfTaps = 6;
    static constexpr int kTaps = 2 * kHalfTaps;
    static constexpr int kPhases = 3; // fractions 1/4, 2/4, 3/4 between samples
    using Kernel = std::array<std::array<float, kTaps>, kPhases>;
    static const Kernel& kernel();

    float history(int channel, long index) const;
    float segmentPeak(long index) const; // max |x| over [index, index + 1], both channels

    float ceiling;
    int lookahead;
    float releaseStep;
    std::vector<float> left, right; // input ring buffers
    std::size_t mask;
    long count = 0;
    float previousSegment = 0.0f;
    std::deque<std::pair<long, float>> window; // running minimum of the required gain
    std::vector<float> smoothRing;              // released gains for the box average
    double smoothSum = 0.0;
    float released = 1.0f;
};

} // namespace soundtrack
