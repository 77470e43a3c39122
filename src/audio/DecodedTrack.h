// DecodedTrack: a music file decoded from its bytes in memory (libsndfile: OGG Vorbis, FLAC,
// WAV and the rest it reads) to 16-bit PCM of one or two channels, and the wave-data and
// spectrum reads taken from its first channel at a given frame.
#pragma once

#include <cstdint>
#include <vector>

namespace democore {

class DecodedTrack {
public:
    // What a decode takes into memory: at most this many 16-bit samples (256 MiB, 25 minutes of
    // 44.1 kHz stereo), a sample rate in this range and this many channels in the file.
    static constexpr std::int64_t MaxSamples = std::int64_t{1} << 27;
    static constexpr int MinSampleRate = 1000;
    static constexpr int MaxSampleRate = 384000;
    static constexpr int MaxFileChannels = 256;

    // Decodes the whole file; false (and an empty track) when libsndfile cannot read it or its
    // format is outside the limits above. Files with more than two channels keep their first
    // two. A damaged stream keeps what decoded before the damage, a longer one its first
    // MaxSamples (or maxSamples, which may only lower it); truncated() tells either case.
    bool decode(const std::vector<unsigned char>& bytes, std::int64_t maxSamples = MaxSamples);
    bool truncated() const { return truncated_; }

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::int64_t frames() const { return frames_; }
    bool empty() const { return frames_ == 0; }
    int lengthMs() const;
    std::int64_t msToFrame(int ms) const;
    int frameToMs(std::int64_t frame) const;

    // Interleaved PCM for the upload to the sound library.
    const std::vector<std::int16_t>& pcm() const { return pcm_; }
    // Once the library holds its own copy only the first channel is needed for the reads.
    void keepFirstChannelOnly();

    // The count samples of the first channel just before endFrame, in -1..1, oldest first;
    // samples before the start of the track read as 0.
    void waveData(std::int64_t endFrame, float* values, int count) const;
    // Magnitudes of the spectrum of the 2 * count samples before endFrame (rectangular window),
    // count bins from 0 Hz up to the Nyquist frequency; a full-scale sine peaks near 1.
    void spectrum(std::int64_t endFrame, float* values, int count) const;

private:
    float sampleAt(std::int64_t frame) const;

    std::vector<std::int16_t> pcm_;
    int sampleRate_ = 0;
    int channels_ = 0;
    int stride_ = 0; // samples between two frames of the first channel in pcm_
    std::int64_t frames_ = 0;
    bool truncated_ = false;
};

} // namespace democore
