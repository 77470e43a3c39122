// The rules of the sound wrapper and the music track that hold without any output device:
// one instance, the sound switch, seek clamping, and that every operation on a track that
// never loaded or never got a channel is harmless.
#include "AudioFixtures.h"

#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <AL/alc.h>
#include <AL/alext.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

using democore::Sound;
using democore::SoundStream;

namespace {

// Every test here runs as on a machine without a sound device.
[[maybe_unused]] const auto* headless = ::testing::AddGlobalTestEnvironment(new audiotest::OpenALConfig(false));

std::string createError()
{
    try {
        Sound::create();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(Sound, SecondInstanceIsRefusedUntilTheFirstShutsDown)
{
    auto first = Sound::create();
    EXPECT_EQ(createError(), "One instance of class Sound allready running");

    first->shutdown();
    auto second = Sound::create();
    ASSERT_TRUE(second);
    // Destroying the old wrapper must not release the new one's claim.
    first.reset();
    EXPECT_EQ(createError(), "One instance of class Sound allready running");
    second.reset();
    EXPECT_TRUE(Sound::create());
}

TEST(Sound, InitFailsWithoutADevice)
{
    auto sound = Sound::create();
    EXPECT_FALSE(sound->init());
    EXPECT_FALSE(Sound::isRunning());
    sound->shutdown();
    sound->shutdown();
}

TEST(Sound, ContextAttributesAskSigmaTelFor48kFloatAndRetryInStereo)
{
    const std::vector<int> sigmatel{ALC_FREQUENCY, 48000, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT};
    const std::vector<int> stereo{ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT};
    struct Case {
        std::string name;
        bool stereoRetry;
        std::vector<int> expected;
    };
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        a.push_back(0);
        return a;
    };
    const Case cases[] = {
        {"SigmaTel High Definition Audio CODEC", false, join(sigmatel, {})},
        {"Speakers (SigmaTel)", true, join(sigmatel, stereo)},
        {"sigmatel lower case", false, {0}},
        {"HDA Intel PCH, ALC892 Analog", false, {0}},
        {"HDA Intel PCH, ALC892 Analog", true, join(stereo, {})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sound::contextAttributes(c.name, c.stereoRetry), c.expected) << c.name << " stereo=" << c.stereoRetry;
}

// Records what the base class asks of the track's channel.
class RecordingStream : public SoundStream {
public:
    int position = 0;
    int length = 0;
    std::optional<int> positionSet;
    std::optional<float> volumeApplied;

    int getPosition() const override { return position; }
    int getLength() const override { return length; }
    void setPosition(int ms) override { positionSet = ms; }

protected:
    void applyVolume(float v) override { volumeApplied = v; }
};

TEST(SoundStream, SeekByClampsAtZeroAndIgnoresTargetsAtOrPastTheEnd)
{
    struct Case {
        int position, length, delta;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {2000, 10000, -5000, 0},
        {2000, 10000, +1000, 3000},
        {7000, 10000, +2999, 9999},
        {7000, 10000, +3000, std::nullopt},
        {8000, 10000, +5000, std::nullopt},
        {0, 0, -1000, std::nullopt}, // nothing loaded: there is no position to go to
    };
    for (const auto& c : cases) {
        RecordingStream s;
        s.position = c.position;
        s.length = c.length;
        s.seekBy(c.delta);
        EXPECT_EQ(s.positionSet, c.expected) << c.position << " + " << c.delta;
    }
}

TEST(SoundStream, VolumeIsZeroWhileSoundIsDisabled)
{
    struct Case {
        bool enabled;
        float volume, expected;
    };
    const Case cases[] = {{true, 1.0f, 1.0f}, {true, 0.0f, 0.0f}, {true, 0.5f, 0.5f}, {false, 1.0f, 0.0f}, {false, 0.5f, 0.0f}};
    for (const auto& c : cases) {
        Sound::setEnabled(c.enabled);
        RecordingStream s;
        democore::setStreamVolume(&s, c.volume);
        EXPECT_EQ(s.volume(), c.expected) << "enabled=" << c.enabled << " volume=" << c.volume;
        EXPECT_EQ(s.volumeApplied, c.expected);
    }
    Sound::setEnabled(true);
    democore::setStreamVolume(nullptr, 1.0f);
}

TEST(SoundStream, UnreadableFileIsLoggedAndLeavesNoTrack)
{
    // A folder is what an empty song name leaves of "data\\audio\\" + song.
    std::filesystem::create_directories("song_folder");
    for (const std::string path : {"data\\audio\\no_such_song.ogg", "song_folder", ""}) {
        LogCapture log;
        SoundStream s;
        EXPECT_FALSE(s.load(path));
        EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot load sound stream " + path});
        EXPECT_EQ(s.getLength(), 0);
    }
}

TEST(SoundStream, WithoutTheLibraryEveryOperationIsANoOp)
{
    const std::string path = "rules_tone.wav";
    audiotest::writeFile(path, audiotest::encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 44100,
                                                 audiotest::sine(440.0f, 0.5f, 44100)));
    auto sound = Sound::create();
    ASSERT_FALSE(sound->init());

    LogCapture log;
    SoundStream s;
    // The file is there but nothing can play it: no message, and no length, so the demo clock
    // is never pulled towards a track that does not advance.
    EXPECT_FALSE(s.load(path));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(s.getLength(), 0);

    float values[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    s.play();
    s.setPaused(false);
    s.setPosition(100);
    s.seekBy(500);
    democore::setStreamVolume(&s, 1.0f);
    s.getSpectrum(values, 8);
    s.getWaveData(values, 8);
    s.pause();
    EXPECT_EQ(s.getPosition(), 0);
    EXPECT_FALSE(s.hasChannel());
    for (float v : values)
        EXPECT_EQ(v, 7.0f);
    s.release();
    s.release();
}

TEST(SoundStream, PositionIsZeroBeforePlay)
{
    SoundStream s;
    EXPECT_EQ(s.getPosition(), 0);
    float values[4] = {3, 3, 3, 3};
    s.getWaveData(values, 4);
    EXPECT_EQ(values[0], 3.0f);
}
