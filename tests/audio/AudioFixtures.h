// Small generated music files for the sound tests, encoded with libsndfile in memory, and an
// OpenAL Soft configuration written by the test so it never depends on the machine's devices.
#pragma once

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

// Writes an alsoft.conf in the working directory and points ALSOFT_CONF at it. With an empty
// waveFile the only allowed backend cannot open, which is a machine without a sound device;
// otherwise output goes to waveFile through the wave writer, in real time.
void configureOpenAL(const std::string& waveFile);

} // namespace audiotest
