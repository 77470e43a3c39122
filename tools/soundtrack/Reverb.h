// Feedback-delay-network reverb: eight delay lines mixed through a Hadamard matrix, each with
// a damping filter and a gain set from the decay time. The decay can change while it runs,
// so the night scene can open into a larger space.
#pragma once

#include <array>
#include <vector>

namespace soundtrack {

class Reverb {
public:
    explicit Reverb(float sampleRate);

    // Time for the tail to fall by 60 dB.
    void setDecay(float seconds);
    void process(float inLeft, float inRight, float& outLeft, float& outRight);

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t position = 0;
        float gain = 0.0f;
        float damped = 0.0f;
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t position = 0;
        float process(float x);
    };

    float sampleRate;
    float decay = -1.0f;
    float damping;
    std::vector<float> predelay;
    std::size_t predelayPos = 0;
    std::array<Allpass, 4> diffusers;
    std::array<Line, 8> lines;
};

} // namespace soundtrack
