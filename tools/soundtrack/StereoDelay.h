// Ping-pong echo: the mono input enters the left line, each repeat crosses to the other side
// and is darkened a little, so echoes trail off into the background.
#pragma once

#include <vector>

namespace soundtrack {

class StereoDelay {
public:
    StereoDelay(float delaySeconds, float sampleRate);

    void setFeedback(float value) { feedback = value; }
    // Processes one sample of send signal; writes the wet output.
    void process(float inLeft, float inRight, float& outLeft, float& outRight);

private:
    std::vector<float> left, right;
    std::size_t position = 0;
    float feedback = 0.35f;
    float dampLeft = 0.0f, dampRight = 0.0f;
    float damp;
};

} // namespace soundtrack
