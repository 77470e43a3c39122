// FDN reverb. Input diffusion smears transients before they reach the network so that bells
// and plucks do not produce audible discrete echoes.
#include "Reverb.h"

#include <cmath>

namespace soundtrack {

namespace {
// Mutually prime lengths (samples at 48 kHz), spread so the echo density builds quickly.
constexpr std::array<int, 8> kLineLengths{1693, 1949, 2179, 2459, 2711, 3001, 3257, 3583};
constexpr std::array<int, 4> kDiffuserLengths{229, 173, 547, 421};
constexpr float kAllpassGain = 0.6f;
} // namespace

// Schroeder all-pass: the buffer stores the input plus feedback, and subtracting the same share
// from the delayed value keeps the frequency response flat while spreading the sound in time. A
// single 1 comes out as -0.6 at once, then as 0.64 one buffer length later, then as shrinking
// repeats.
float Reverb::Allpass::process(float x) {
    const float delayed = buffer[position];
    const float v = x + kAllpassGain * delayed;
    buffer[position] = v;
    if (++position == buffer.size()) position = 0;
    return delayed - kAllpassGain * v;
}

// setDecay has to come last, since it derives the gains from the buffer sizes. The initial decay
// of -1 makes sure this first call is not skipped as unchanged.
Reverb::Reverb(float rate)
    : sampleRate(rate),
      damping(1.0f - std::exp(-6.28318531f * 5200.0f / rate)),
      predelay(static_cast<std::size_t>(0.018f * rate), 0.0f) {
    const float scale = rate / 48000.0f;
    for (std::size_t i = 0; i < diffusers.size(); ++i)
        diffusers[i].buffer.assign(static_cast<std::size_t>(kDiffuserLengths[i] * scale), 0.0f);
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].buffer.assign(static_cast<std::size_t>(kLineLengths[i] * scale), 0.0f);
    setDecay(2.5f);
}

// Each line's gain is its share of the 60 dB fall, so long and short lines fade at the same rate.
// The 1693-sample line at 48 kHz lasts 0.035 s, and with a 2.5 s decay it gets about 0.907 per
// pass. An unchanged value returns early, which spares eight pow calls.
void Reverb::setDecay(float seconds) {
    if (seconds == decay) return;
    decay = seconds;
    for (auto& line : lines) {
        const float length = static_cast<float>(line.buffer.size()) / sampleRate;
        line.gain = std::pow(0.001f, length / seconds);
    }
}

void Reverb::process(float inLeft, float inRight, float& outLeft, float& outRight) {
    float x = predelay[predelayPos];
    predelay[predelayPos] = 0.5f * (inLeft + inRight);
    if (++predelayPos == predelay.size()) predelayPos = 0;
    for (auto& d : diffusers) x = d.process(x);

    std::array<float, 8> v{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        const float out = line.buffer[line.position];
        line.damped += damping * (out - line.damped);
        v[i] = line.damped * line.gain;
    }
    outLeft = v[0] - v[2] + v[4] - v[6];
    outRight = v[1] - v[3] + v[5] - v[7];

    // Fast Walsh-Hadamard transform: an energy-preserving all-to-all mix.
    for (std::size_t h = 1; h < 8; h *= 2)
        for (std::size_t i = 0; i < 8; i += 2 * h)
            for (std::size_t j = i; j < i + h; ++j) {
                const float a = v[j];
                const float b = v[j + h];
                v[j] = a + b;
                v[j + h] = a - b;
            }
    // The transform alone multiplies energy by eight; without this factor the feedback loop would
    // grow instead of decaying.
    constexpr float norm = 0.35355339f; // 1/sqrt(8)
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        const float sign = (i & 1) ? -1.0f : 1.0f;
        line.buffer[line.position] = v[i] * norm + x * sign * 0.5f;
        if (++line.position == line.buffer.size()) line.position = 0;
    }
    outLeft *= 0.5f;
    outRight *= 0.5f;
}

} // namespace soundtrack
