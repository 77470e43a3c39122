// Rendering the soundtrack: identical samples on every run, a file that decodes to the
// length asked for, and the delivered true-peak limit.
#include "Composition.h"
#include "Limiter.h"
#include "PcmHash.h"
#include "Renderer.h"
#include "TrackEncoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

using namespace soundtrack;

namespace {

std::vector<float> renderSeconds(double seconds) {
    const Composition composition;
    const Renderer renderer(composition.score());
    return renderer.render(std::lround(seconds * Renderer::kSampleRate));
}

double db(float value) { return 20.0 * std::log10(std::max(static_cast<double>(value), 1e-12)); }

} // namespace

TEST(RenderTest, SameSamplesOnEveryRunAndForEveryLength) {
    const auto first = renderSeconds(3.0);
    const auto second = renderSeconds(3.0);
    ASSERT_EQ(first.size(), 3u * Renderer::kSampleRate * 2);
    EXPECT_EQ(PcmHash::of(first), PcmHash::of(second));
    EXPECT_TRUE(first == second);

    // A shorter render is the start of the longer one: nothing depends on the requested length.
    const auto shorter = renderSeconds(2.0);
    ASSERT_EQ(shorter.size(), 2u * Renderer::kSampleRate * 2);
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), first.begin()));

    // And it is music, not silence: the opening pad is up by the third second.
    double energy = 0.0;
    for (std::size_t i = 2u * Renderer::kSampleRate * 2; i < first.size(); ++i) energy += first[i] * first[i];
    EXPECT_GT(energy / static_cast<double>(Renderer::kSampleRate * 2), 1e-5);
}

TEST(RenderTest, ShortRenderDecodesToTheExpectedLength) {
    const long frames = 96000 + 123; // not a multiple of any codec block
    const Composition composition;
    const auto pcm = Renderer(composition.score()).render(frames);
    const std::string path = "short_render.ogg";
    const auto result = TrackEncoder::encode(path, pcm, Renderer::kSampleRate, 0.4, -1.0);
    ASSERT_TRUE(result.ok) << result.error;

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.frames, frames);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, Renderer::kSampleRate);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);
    std::vector<float> decoded(static_cast<std::size_t>(frames) * 2);
    EXPECT_EQ(sf_readf_float(file, decoded.data(), frames), frames);
    sf_close(file);
    std::remove(path.c_str());
}

TEST(RenderTest, OpeningAndFirstDownbeatStayUnderThePeakLimit) {
    // The first 16 s hold the hardest transient of the track: riser, swell, kick, bass and
    // crash all landing on the downbeat at 15 s.
    const Composition composition;
    const auto pcm = Renderer(composition.score()).render(16L * Renderer::kSampleRate);
    EXPECT_LE(db(Limiter::truePeak(pcm, 2)), Renderer::kCeilingDb + 0.05);

    const std::string path = "downbeat.ogg";
    const auto result = TrackEncoder::encode(path, pcm, Renderer::kSampleRate, 0.4, -1.0);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_LE(result.truePeakDb, -1.0);
    EXPECT_LE(result.trimDb, 0.0);

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> decoded(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(file, decoded.data(), info.frames);
    sf_close(file);
    EXPECT_LE(db(Limiter::truePeak(decoded, 2)), -1.0);
    std::remove(path.c_str());
}
