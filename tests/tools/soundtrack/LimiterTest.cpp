// The master limiter keeps inter-sample peaks under its ceiling whatever it is fed.
#include "Limiter.h"
#include "Rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace soundtrack;

namespace {

// Runs test signals through the limiter one stereo frame at a time, then measures loud ones by
// their peak between samples and compares a quiet one with its input. The helper feeds silence
// after the signal and drops the delayed start, so output frame i lines up with input frame i.
// Output is interleaved, left then right.
constexpr float kRate = 48000.0f;
constexpr float kCeilingDb = -2.0f;

struct Signal {
    std::string name;
    std::function<float(long, int)> sample; // (frame, channel)
};

std::vector<float> limit(const Signal& signal, long frames) {
    Limiter limiter(kCeilingDb, 0.004f, 0.25f, kRate);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(frames) * 2);
    // The extra frames push out what the limiter still holds, so the result has exactly the
    // requested number of frames.
    const long total = frames + limiter.latency();
    for (long i = 0; i < total; ++i) {
        float l = 0.0f, r = 0.0f;
        limiter.process(i < frames ? signal.sample(i, 0) : 0.0f, i < frames ? signal.sample(i, 1) : 0.0f, l, r);
        if (i >= limiter.latency()) {
            out.push_back(l);
            out.push_back(r);
        }
    }
    return out;
}

} // namespace

TEST(LimiterTest, HotSignalsStayUnderTheCeilingBetweenSamples) {
    // A fixed seed keeps the noise the same on every run.
    Rng rng(7);
    // These 48000 values make 24000 stereo frames, so the noise signal repeats after half a
    // second.
    std::vector<float> noise(48000);
    for (auto& n : noise) n = rng.bipolar() * 3.0f;
    const std::vector<Signal> signals{
        // At a quarter of the rate with a 45 degree phase, samples miss the crest by 3 dB.
        {"quarter-rate sine +12 dB", [](long i, int) { return 4.0f * std::sin(1.5707963f * i + 0.785398f); }},
        {"bass sine +6 dB, one side", [](long i, int c) { return c == 0 ? 2.0f * std::sin(6.2831853f * 55.0f * i / kRate) : 0.0f; }},
        {"single full-scale impulse", [](long i, int) { return i == 1000 ? 1.0f : 0.0f; }},
        {"loud noise", [&](long i, int c) { return noise[static_cast<std::size_t>((i * 2 + c) % 48000)]; }},
        {"bursts over silence", [](long i, int) { return (i / 2400) % 2 ? 5.0f * std::sin(0.9f * i) : 0.0f; }},
    };
    for (const Signal& s : signals) {
        const auto out = limit(s, 48000);
        const double peakDb = 20.0 * std::log10(Limiter::truePeak(out, 2));
        // The small margin of 0.05 dB allows for error in the measured peak.
        EXPECT_LE(peakDb, kCeilingDb + 0.05) << s.name;
    }
}

TEST(LimiterTest, QuietSignalPassesUnchangedAfterTheLatency) {
    // An amplitude of 0.2 is about -14 dB, some 12 dB under the ceiling, so the gain has to stay
    // at one throughout.
    const Signal quiet{"quiet", [](long i, int c) { return 0.2f * std::sin(0.01f * i + c); }};
    const auto out = limit(quiet, 4800);
    for (long i = 0; i < 4800; ++i) {
        ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(i) * 2], quiet.sample(i, 0)) << i;
        ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(i) * 2 + 1], quiet.sample(i, 1)) << i;
    }
}
