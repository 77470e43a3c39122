// The music through a real OpenAL Soft device: its wave writer stands in for the sound card,
// mixing in real time into a file the test then measures.
#include "AudioFixtures.h"

#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "audio/DemoTimer.h"
#include "support/LogCapture.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

using democore::Sound;
using democore::SoundStream;
using namespace std::chrono_literals;

namespace {

const auto* openal = static_cast<audiotest::OpenALConfig*>(
    ::testing::AddGlobalTestEnvironment(new audiotest::OpenALConfig(true)));

int msSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// First channel of a recorded wave file.
std::vector<float> readLeft(const std::string& path, int& rate)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    rate = info.samplerate;
    std::vector<float> left(static_cast<size_t>(info.frames));
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = all[i * static_cast<size_t>(info.channels)];
    return left;
}

class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        sound = Sound::create();
        ASSERT_TRUE(sound->init()) << "OpenAL Soft's wave writer did not open " << openal->waveFile();
        Sound::setEnabled(true);
    }
    // Safe to call twice: a test may close the device early to read the recording.
    void TearDown() override
    {
        stream.release();
        sound->shutdown();
    }

    // Writes a generated track and loads it.
    void loadTone(const std::string& name, int ms, float frequency)
    {
        const int rate = 48000;
        audiotest::writeFile(name, audiotest::encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, rate, 2,
                                                     static_cast<long long>(rate) * ms / 1000,
                                                     audiotest::sine(frequency, 0.5f, rate)));
        ASSERT_TRUE(stream.load(name));
        ASSERT_EQ(stream.getLength(), ms);
        democore::setStreamVolume(&stream, 1.0f);
    }

    std::unique_ptr<Sound> sound;
    SoundStream stream;
};

} // namespace

TEST_F(Playback, MusicIsAudibleAndMuteGivesSilence)
{
    loadTone("playback_audible.ogg", 3000, 440.0f);
    EXPECT_EQ(stream.getPosition(), 0);
    std::this_thread::sleep_for(200ms);
    stream.play();
    std::this_thread::sleep_for(700ms);
    // The tone's length is bounded by what was heard around the mute, not by the sleep, which a
    // busy machine stretches.
    const int heardBeforeMute = stream.getPosition();
    democore::setStreamVolume(&stream, 0.0f);
    const int heardAfterMute = stream.getPosition();
    std::this_thread::sleep_for(600ms);
    TearDown(); // closing the device finishes the file

    int rate = 0;
    const auto left = readLeft(openal->waveFile(), rate);
    ASSERT_GT(rate, 0);
    const size_t block = static_cast<size_t>(rate / 100); // 10 ms
    std::vector<double> rms;
    for (size_t start = 0; start + block <= left.size(); start += block) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i)
            sum += double(left[i]) * left[i];
        rms.push_back(std::sqrt(sum / block));
    }
    const auto loud = std::find_if(rms.begin(), rms.end(), [](double r) { return r > 0.1; });
    ASSERT_NE(loud, rms.end()) << "the music never sounded";
    const auto quiet = std::find_if(loud, rms.end(), [](double r) { return r < 1e-3; });
    ASSERT_NE(quiet, rms.end()) << "mute never silenced the music";

    EXPECT_GE(loud - rms.begin(), 10) << "music before play()";
    // 10 ms blocks; the mute takes effect at the next mix, and what was mixed by then is heard
    // after the device latency (4 mixes of 5.3 ms).
    const long toneMs = 10 * (quiet - loud);
    EXPECT_GE(toneMs, heardBeforeMute - 20);
    EXPECT_LE(toneMs, heardAfterMute + 50);
    ASSERT_GE(rms.end() - quiet, 40) << "recording ends too soon after mute";
    EXPECT_LT(*std::max_element(quiet + 5, rms.end()), 1e-4) << "muted music still audible";

    // It is the track that sounded: count the 440 Hz tone's rising zero crossings.
    const size_t from = static_cast<size_t>(loud - rms.begin() + 5) * block;
    const size_t to = static_cast<size_t>(quiet - rms.begin() - 5) * block;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += left[i - 1] < 0.0f && left[i] >= 0.0f;
    EXPECT_NEAR(crossings * double(rate) / double(to - from), 440.0, 10.0);
}

// The device's own clock: the time the listener has heard since the device opened, in ms, read
// with its latency in one call. It advances with the mixer, so a busy machine that holds the mixer
// back holds it back too: comparing the track's position with it measures the track, not the
// scheduler (a wall-clock bound failed on loaded machines).
class DeviceClock {
public:
    DeviceClock()
          : device_(alcGetContextsDevice(alcGetCurrentContext())),
            read_(reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device_, "alcGetInteger64vSOFT")))
    {
    }
    bool available() const { return read_ && alcIsExtensionPresent(device_, "ALC_SOFT_device_clock"); }
    int heardMs() const
    {
        ALCint64SOFT values[2] = {0, 0};
        read_(device_, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, values);
        return static_cast<int>((values[0] - values[1]) / 1'000'000);
    }

private:
    ALCdevice* device_;
    LPALCGETINTEGER64VSOFT read_;
};

TEST_F(Playback, PositionFollowsTheTrackInRealTime)
{
    loadTone("playback_clock.ogg", 6000, 440.0f);
    const DeviceClock device;
    ASSERT_TRUE(device.available());
    LogCapture log;
    // The demo clock ticks with the device, so it meets the music exactly when the music plays at
    // the device's rate, however late the scheduler runs either.
    const int heardAtPlay = device.heardMs();
    int deviceNow = heardAtPlay; // the device time the position was read at
    democore::DemoTimer timer([&deviceNow] { return deviceNow; });
    stream.play();
    timer.restart();
    const auto start = std::chrono::steady_clock::now();

    struct Sample {
        int heard, position;
    };
    std::vector<Sample> samples;
    size_t syncLinesAtWarmUp = 0;
    int lastSmooth = 0;
    bool aligned = false;
    const int warmUp = 250;
    while (msSince(start) < 3250) {
        const int before = device.heardMs() - heardAtPlay;
        const int position = stream.libraryPosition();
        const int smooth = stream.getPosition();
        const int after = device.heardMs() - heardAtPlay;
        // The smooth position carries the library's forward between mixer periods, never back
        // (a millisecond for the rounding of each, one for the anchor's tolerance).
        EXPECT_GE(smooth + 2, position) << "the heard position fell behind the library's";
        EXPECT_GE(smooth, lastSmooth) << "the heard position went back";
        lastSmooth = smooth;
        // A read during which the mixer moved on cannot be paired with one device time.
        if (after != before) {
            std::this_thread::sleep_for(2ms);
            continue;
        }
        deviceNow = heardAtPlay + after;
        timer.tick(position, stream.getLength());
        if (after >= warmUp && !aligned) {
            // The start is over: from here on clock and music meet, as after the first resync.
            timer.set(position);
            syncLinesAtWarmUp = log.messages().size();
            aligned = true;
        }
        if (after >= warmUp)
            samples.push_back({after, position});
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_GT(samples.size(), 20u);

    // Position minus heard device time stays put while the track plays at the device's rate.
    std::vector<int> drift;
    for (const auto& s : samples)
        drift.push_back(s.position - s.heard);
    std::vector<int> sorted = drift;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int median = sorted[sorted.size() / 2];
    // How long after the clock was read the mixer took the source up depends on the scheduler;
    // that the position is never ahead of the device does not (one mix is 5.3 ms at 48 kHz).
    EXPECT_LE(median, 6) << "position runs " << median << " ms ahead of the device";
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_LE(std::abs(drift[i] - median), 2) << "at " << samples[i].heard << " ms the position was " << samples[i].position;
        if (i > 0) {
            EXPECT_GE(samples[i].position, samples[i - 1].position) << "position went back at " << samples[i].heard << " ms";
        }
    }
    // The clock follows the music without being pulled back after the start.
    const auto lines = log.messages();
    EXPECT_EQ(lines.size(), syncLinesAtWarmUp) << (lines.empty() ? "" : lines.back());
}

TEST_F(Playback, SeekPauseTheEndAndTheReads)
{
    loadTone("playback_seek.ogg", 2000, 1500.0f);
    EXPECT_EQ(stream.getPosition(), 0);
    stream.play();
    ASSERT_TRUE(stream.hasChannel());
    std::this_thread::sleep_for(100ms);

    stream.setPosition(1000);
    EXPECT_NEAR(stream.getPosition(), 1000, 40);
    stream.seekBy(-5000);
    EXPECT_NEAR(stream.getPosition(), 0, 40);
    stream.setPosition(1200);
    const int before = stream.getPosition();
    stream.seekBy(+5000);
    EXPECT_NEAR(stream.getPosition(), before, 20) << "a target past the end must leave the track alone";

    // What plays is a 1500 Hz tone of amplitude 0.5: bin 32 of 512 at 48 kHz.
    std::vector<float> spectrum(512, -1.0f);
    stream.getSpectrum(spectrum.data(), 512);
    EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(), 32);
    std::vector<float> wave(256, 2.0f);
    stream.getWaveData(wave.data(), 256);
    const auto [low, high] = std::minmax_element(wave.begin(), wave.end());
    EXPECT_NEAR(*high, 0.5f, 0.05f);
    EXPECT_NEAR(*low, -0.5f, 0.05f);

    stream.pause();
    const int paused = stream.getPosition();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(stream.getPosition(), paused);
    stream.setPaused(false);
    std::this_thread::sleep_for(200ms);
    EXPECT_NEAR(stream.getPosition() - paused, 200, 40);

    // Once the track has run out the position is its length; moving back plays it again.
    stream.setPosition(1900);
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(stream.getPosition(), 2000);
    stream.setPaused(false);
    EXPECT_EQ(stream.getPosition(), 2000) << "resuming must not restart a finished track";
    stream.setPosition(500);
    std::this_thread::sleep_for(200ms);
    EXPECT_NEAR(stream.getPosition(), 700, 40);
}
