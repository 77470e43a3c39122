// Decoding a music file from its bytes in memory, and the wave-data and spectrum reads.
#include "AudioFixtures.h"

#include "audio/DecodedTrack.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using democore::DecodedTrack;

TEST(DecodedTrack, DecodesEachFormatFromMemoryWithItsLength)
{
    struct Case {
        const char* name;
        int format, rate, channels;
        long long frames;
        int lengthMs;
    };
    const Case cases[] = {
        {"wav 16-bit stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 44100 * 3 / 2, 1500},
        {"wav float mono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1, 22050 / 2, 500},
        {"flac stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, 48000 * 2 + 24, 2000},
        {"ogg vorbis stereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 2, 48000 * 5 / 4, 1250},
        {"ogg vorbis mono", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 44100, 1000},
        {"wav 6 channels keeps two", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 6, 4800, 100},
    };
    for (const auto& c : cases) {
        DecodedTrack track;
        ASSERT_TRUE(track.decode(audiotest::encode(c.format, c.rate, c.channels, c.frames,
                                                   audiotest::sine(440.0f, 0.5f, c.rate))))
            << c.name;
        EXPECT_EQ(track.frames(), c.frames) << c.name;
        EXPECT_EQ(track.lengthMs(), c.lengthMs) << c.name;
        EXPECT_EQ(track.sampleRate(), c.rate) << c.name;
        EXPECT_EQ(track.channels(), std::min(c.channels, 2)) << c.name;
        EXPECT_EQ(track.pcm().size(), static_cast<size_t>(c.frames * track.channels())) << c.name;
    }
}

TEST(DecodedTrack, RejectsBytesThatAreNoSoundFile)
{
    const std::string text = "OggS is not enough to make this a sound file";
    const std::vector<std::vector<unsigned char>> inputs = {
        {},
        std::vector<unsigned char>(text.begin(), text.end()),
        std::vector<unsigned char>(1000, 0),
    };
    for (const auto& bytes : inputs) {
        DecodedTrack track;
        EXPECT_FALSE(track.decode(bytes));
        EXPECT_TRUE(track.empty());
        EXPECT_EQ(track.lengthMs(), 0);
    }
}

TEST(DecodedTrack, TruncatedFileDecodesWhatIsThere)
{
    auto bytes = audiotest::encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000, audiotest::sine(100.0f, 0.5f, 8000));
    bytes.resize(44 + 2 * 4000);
    DecodedTrack track;
    ASSERT_TRUE(track.decode(bytes));
    EXPECT_EQ(track.frames(), 4000);
}

// A lowered sample limit (the fuzz harness's) cuts the decode there and says so; it never raises
// the limit, and a stereo track is cut on a whole frame.
TEST(DecodedTrack, LoweredSampleLimitCutsTheDecode)
{
    struct Case {
        int channels;
        std::int64_t maxSamples;
        std::int64_t frames;
        bool truncated;
    };
    const Case cases[] = {
        {1, 1000, 1000, true},
        {2, 1001, 500, true},
        {2, 1, 1, true}, // never below one frame
        {1, 7999, 7999, true},
        {1, 8000, 8000, false}, // exactly at the limit is whole
        {1, DecodedTrack::MaxSamples * 2, 8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channel(s), at most " << c.maxSamples << " samples");
        const auto bytes = audiotest::encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, c.channels, 8000,
                                             audiotest::sine(100.0f, 0.5f, 8000));
        DecodedTrack track;
        ASSERT_TRUE(track.decode(bytes, c.maxSamples));
        EXPECT_EQ(track.frames(), c.frames);
        EXPECT_EQ(track.truncated(), c.truncated);
    }
}

// An unfinished Ogg stream reports the largest frame count there is; the decode must neither
// reserve that (std::length_error, abort) nor fail: it keeps what decoded and says it was cut.
TEST(DecodedTrack, CutOggStreamKeepsWhatDecodedAndSaysSo)
{
    const long long frames = 48000 * 4;
    // Noise, so the stream is long enough to cut in the middle of its pages.
    const audiotest::Signal noise = [](long long frame, int channel) {
        const auto x = static_cast<unsigned>(frame * 2654435761u + static_cast<unsigned>(channel) * 40503u);
        return static_cast<float>((x >> 8) & 0xffff) / 65535.0f - 0.5f;
    };
    const auto whole = audiotest::encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 2, frames, noise);
    // Cut in half, the first half plays; cut to 6000 bytes, little more than the stream's headers
    // is left, and there may be nothing to play (the demo then runs on its timer).
    for (const size_t size : {whole.size() / 2, size_t{6000}}) {
        SCOPED_TRACE(size);
        const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        DecodedTrack track;
        const bool decoded = track.decode(cut);
        EXPECT_TRUE(decoded || size == 6000);
        EXPECT_EQ(track.truncated(), decoded);
        EXPECT_EQ(track.empty(), !decoded);
        EXPECT_LT(track.frames(), frames);
    }
    DecodedTrack complete;
    ASSERT_TRUE(complete.decode(whole));
    EXPECT_FALSE(complete.truncated());
}

// Found by the track fuzzer: the soundtrack's first 6000 bytes with one digit of its stream
// headers changed. libsndfile refuses it, leaving libvorbis's codec setup behind (their leak,
// excused here alone).
TEST(DecodedTrack, DamagedVorbisHeaderIsRefused)
{
    std::ifstream file(std::string(FIXTURE_DIR) + "/damaged_vorbis_header.ogg", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 6000u);
    DecodedTrack track;
    {
#if defined(__SANITIZE_ADDRESS__)
        const __lsan::ScopedDisabler libraryLeak;
#endif
        EXPECT_FALSE(track.decode(bytes));
    }
    EXPECT_TRUE(track.empty());
}

TEST(DecodedTrack, SampleRatesOutsideTheLimitsAreRefused)
{
    for (const int rate : {DecodedTrack::MinSampleRate - 1, DecodedTrack::MaxSampleRate + 1}) {
        SCOPED_TRACE(rate);
        auto bytes = audiotest::encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800, audiotest::sine(100.0f, 0.5f, 8000));
        // The RIFF header's rate field, at byte 24.
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(24 + i)] = static_cast<unsigned char>((rate >> (8 * i)) & 0xff);
        DecodedTrack track;
        EXPECT_FALSE(track.decode(bytes));
        EXPECT_TRUE(track.empty());
    }
}

TEST(DecodedTrack, OvershootingSamplesClampInsteadOfWrapping)
{
    // Float files may hold values beyond full scale; they must not wrap to the other sign.
    auto bytes = audiotest::encode(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, 4,
                                   [](long long i, int) { return i % 2 ? -1.5f : 1.5f; });
    DecodedTrack track;
    ASSERT_TRUE(track.decode(bytes));
    EXPECT_EQ(track.pcm(), (std::vector<std::int16_t>{32767, -32767, 32767, -32767}));
}

TEST(DecodedTrack, WaveDataIsTheFirstChannelJustBeforeTheFrame)
{
    // Left a ramp, right its negative: the reads take the left channel only.
    const int frames = 1000;
    auto ramp = [](long long i, int c) { return (c == 0 ? 1.0f : -1.0f) * static_cast<float>(i) / 2048.0f; };
    DecodedTrack track;
    ASSERT_TRUE(track.decode(audiotest::encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, frames, ramp)));

    for (bool firstOnly : {false, true}) {
        if (firstOnly)
            track.keepFirstChannelOnly();
        float values[8];
        track.waveData(500, values, 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(values[i], ramp(492 + i, 0), 1.0f / 16384) << i;

        // Before the start and after the end of the track there is silence.
        float edge[4];
        track.waveData(2, edge, 4);
        EXPECT_EQ(edge[0], 0.0f);
        EXPECT_EQ(edge[1], 0.0f);
        EXPECT_NEAR(edge[2], 0.0f, 1e-6f);
        EXPECT_NEAR(edge[3], ramp(1, 0), 1.0f / 16384);
        track.waveData(frames + 10, edge, 4);
        for (float v : edge)
            EXPECT_EQ(v, 0.0f);
    }
}

TEST(DecodedTrack, SpectrumPeaksAtTheToneOfTheFirstChannel)
{
    // Bin k of a 512-value spectrum at 48 kHz is k * 46.875 Hz; 1500 Hz is bin 32 exactly.
    const int rate = 48000;
    auto left = audiotest::sine(1500.0f, 0.5f, rate);
    auto right = audiotest::sine(6000.0f, 0.9f, rate);
    DecodedTrack track;
    ASSERT_TRUE(track.decode(audiotest::encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 2, rate / 2,
                                               [&](long long i, int c) { return c == 0 ? left(i, 0) : right(i, 0); })));
    track.keepFirstChannelOnly();

    std::vector<float> values(512, -1.0f);
    track.spectrum(rate / 4, values.data(), 512);
    const auto peak = std::max_element(values.begin(), values.end());
    EXPECT_EQ(peak - values.begin(), 32);
    EXPECT_NEAR(*peak, 0.5f, 0.01f);
    for (int k = 0; k < 512; ++k) {
        if (k != 32) {
            EXPECT_LT(values[k], 0.01f) << k;
        }
    }

    // Other sizes work too, and the reads refuse nonsense without touching anything.
    std::vector<float> small(100, -1.0f);
    track.spectrum(rate / 4, small.data(), 100);
    EXPECT_GE(*std::min_element(small.begin(), small.end()), 0.0f);
    float untouched = 5.0f;
    track.spectrum(100, &untouched, 0);
    track.spectrum(100, nullptr, 16);
    track.waveData(100, &untouched, -3);
    EXPECT_EQ(untouched, 5.0f);
}
