// Plays a score into a stereo buffer: starts voices at their sample, mixes them in their
// groups, applies the automation, the delay and reverb sends, and the master limiter.
#pragma once

#include "Score.h"

#include <vector>

namespace soundtrack {

class Renderer {
public:
    static constexpr int kSampleRate = 48000;
    // Limiter ceiling, under the file's -1 dBTP to leave room for the encoder's overshoot.
    static constexpr float kCeilingDb = -2.0f;

    explicit Renderer(const Score& score);

    // The first `frames` frames of the piece, interleaved left/right.
    std::vector<float> render(long frames) const;

private:
    const Score& score;
};

} // namespace soundtrack
