// Ping-pong delay with a one-pole low-pass in the feedback path.
#include "StereoDelay.h"

#include <cmath>

namespace soundtrack {

StereoDelay::StereoDelay(float delaySeconds, float sampleRate)
    : left(static_cast<std::size_t>(std::lround(delaySeconds * sampleRate)), 0.0f),
      right(left.size(), 0.0f),
      damp(1.0f - std::exp(-6.28318531f * 3800.0f / sampleRate)) {}

void StereoDelay::process(float inLeft, float inRight, float& outLeft, float& outRight) {
    const float dl = left[position];
    const float dr = right[position];
    outLeft = dl;
    outRight = dr;
    dampLeft += damp * (dl - dampLeft);
    dampRight += damp * (dr - dampRight);
    left[position] = 0.5f * (inLeft + inRight) + feedback * dampRight;
    right[position] = feedback * dampLeft;
    if (++position == left.size()) position = 0;
}

} // namespace soundtrack
