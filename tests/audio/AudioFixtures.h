// Small generated music files for the sound tests, encoded with libsndfile in memory, and an
// OpenAL Soft configuration written by the test so it never depends on the machine's devices.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace audiotest {

// One sample of channel c at frame i, in -1..1.
using Signal = std::function<float(long long frame, int channel)>;

// Encodes frames of signal as a sound file of the given libsndfile major|sub format.
std::vector<unsigned char> encode(int format, int sampleRate, int channels, long long frames, const Signal& signal);

// A sine of the given frequency and amplitude on every channel.
Signal sine(float frequency, float amplitude, int sampleRate);

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

// Before any test runs, writes an OpenAL Soft configuration into the working directory and
// points ALSOFT_CONF at it; removes its files when the tests are done. Without recording, the
// only allowed backend cannot open, which is a machine without a sound device; with recording,
// output goes to waveFile() through the wave writer, in real time. Files carry the process id
// so test processes running side by side never share one.
class OpenALConfig : public ::testing::Environment {
public:
    explicit OpenALConfig(bool record);
    void SetUp() override;
    void TearDown() override;
    const std::string& waveFile() const { return waveFile_; }

private:
    std::string confFile_;
    std::string waveFile_;
};

} // namespace audiotest
