// Stereo delay with crossed feedback and a one-pole low-pass in the feedback path.
#include "StereoDelay.h"

#include <cmath>

namespace soundtrack {

// Keeps one ring buffer per side, whose length is the echo time: 0.375 s at 48 kHz is 18000
// samples. Each step reads both old values before overwriting them, then stores the new input plus
// the other side's damped echo. Both times must round to at least one sample, since process reads
// a slot without checking.
StereoDelay::StereoDelay(float leftSeconds, float rightSeconds, float sampleRate)
    : damp(1.0f - std::exp(-6.28318531f * 3800.0f / sampleRate)) {
    left.buffer.assign(static_cast<std::size_t>(std::lround(leftSeconds * sampleRate)), 0.0f);
    right.buffer.assign(static_cast<std::size_t>(std::lround(rightSeconds * sampleRate)), 0.0f);
}

void StereoDelay::process(float inLeft, float inRight, float& outLeft, float& outRight) {
    const float dl = left.buffer[left.position];
    const float dr = right.buffer[right.position];
    outLeft = dl;
    outRight = dr;
    left.damped += damp * (dl - left.damped);
    right.damped += damp * (dr - right.damped);
    left.buffer[left.position] = inLeft + feedback * right.damped;
    right.buffer[right.position] = inRight + feedback * left.damped;
    if (++left.position == left.buffer.size()) left.position = 0;
    if (++right.position == right.buffer.size()) right.position = 0;
}

} // namespace soundtrack
