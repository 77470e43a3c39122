// Cross-fed stereo echo: each side takes its own input, with a dotted eighth on the left and a
// quarter on the right, and every repeat crosses to the other side and is darkened a little.
// Centred sounds echo evenly on both sides, and the two times interleave into a lilting trail.
#pragma once

#include <vector>

namespace soundtrack {

class StereoDelay {
public:
    StereoDelay(float leftSeconds, float rightSeconds, float sampleRate);

    void setFeedback(float value) { feedback = value; }
    // Processes one sample of send signal; writes the wet output.
    void process(float inLeft, float inRight, float& outLeft, float& outRight);

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t position = 0;
        float damped = 0.0f;
    };
    Line left, right;
    float feedback = 0.35f;
    float damp;
};

} // namespace soundtrack
