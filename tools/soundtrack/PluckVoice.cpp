// Karplus-Strong pluck. The two-point average in the loop adds half a sample of delay, which
// the tuned length subtracts; the excitation is low-passed by velocity (soft = darker) and
// comb-filtered to imitate plucking away from the bridge.
#include "PluckVoice.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>

namespace soundtrack {

namespace {
constexpr float kDecaySeconds = 2.6f;
}

PluckVoice::PluckVoice(const NoteEvent& event, float rate)
    : Voice(event, rate),
      delay(rate / midiToHz(event.pitch) - 0.5f),
      gain(0.55f * event.velocity),
      mute(0.001f, 1.0f, 1.0f, 0.18f, rate) {
    const float hz = midiToHz(event.pitch);
    loss = std::pow(0.001f, 1.0f / (hz * kDecaySeconds));
    maxAge = std::lround(kDecaySeconds * 1.2f * rate);
    const auto size = static_cast<std::size_t>(delay) + 4;
    line.assign(size, 0.0f);

    Rng rng(event.seed * 104729ull + 3ull);
    const float brightness = 0.25f + 0.55f * event.velocity;
    std::vector<float> burst(size, 0.0f);
    float lp = 0.0f;
    for (auto& sample : burst) {
        lp += brightness * (rng.bipolar() - lp);
        sample = lp;
    }
    const auto pick = std::max<std::size_t>(1, static_cast<std::size_t>(delay * 0.13f));
    float mean = 0.0f;
    for (std::size_t i = 0; i < size; ++i) {
        line[i] = burst[i] - (i >= pick ? burst[i - pick] : 0.0f);
        mean += line[i];
    }
    mean /= static_cast<float>(size);
    for (auto& sample : line) sample -= mean;
    writePos = 0;
}

void PluckVoice::process(float& left, float& right) {
    // Read delay samples behind the write position with linear interpolation.
    const auto size = line.size();
    float readPos = static_cast<float>(writePos) - delay;
    if (readPos < 0.0f) readPos += static_cast<float>(size);
    const auto i0 = static_cast<std::size_t>(readPos);
    const float frac = readPos - static_cast<float>(i0);
    const std::size_t i1 = (i0 + 1) % size;
    const float out = line[i0] + (line[i1] - line[i0]) * frac;

    // The initial burst sits in the line; the first pass reads it before overwriting.
    line[writePos] = loss * 0.5f * (out + previous);
    previous = out;
    writePos = (writePos + 1) % size;

    // DC blocker: the averaging filter passes DC untouched.
    const float y = out - dcIn + 0.995f * dcOut;
    dcIn = out;
    dcOut = y;

    const float s = y * gain * mute.next();
    left += s * panLeft;
    right += s * panRight;
}

} // namespace soundtrack
