// OGG Vorbis input and output via libsndfile.
#include "OggFile.h"

#include <sndfile.h>

#include <algorithm>

namespace soundtrack {

namespace {
// Small chunks: libvorbis sizes stack buffers by the frames handed over in one call, and a
// whole track at once overflows the stack.
constexpr sf_count_t kChunk = 4096;
} // namespace

// Encodes the samples chunk by chunk and returns false with error filled on failure. channels must
// not be zero, and samples beyond the last whole frame are not written.
bool OggFile::write(const std::string& path, const std::vector<float>& interleaved, int sampleRate, int channels,
                    double quality, std::string& error) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = sf_strerror(nullptr);
        return false;
    }
    // Has to come before the first samples are written, since the encoder is set up with this
    // quality.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    sf_count_t written = 0;
    while (written < frames) {
        // 10000 frames go out as 4096, 4096 and 1808.
        const sf_count_t n = std::min(kChunk, frames - written);
        const sf_count_t done = sf_writef_float(file, interleaved.data() + written * channels, n);
        written += done;
        if (done != n) break;
    }
    // The message is fetched before sf_close, which destroys the handle it is read from.
    if (written != frames) error = sf_strerror(file);
    const int closed = sf_close(file);
    if (written != frames) return false;
    // Closing finishes the encoded stream, so it can fail even after every frame was accepted. The
    // handle is gone by then, so the text comes from the returned code.
    if (closed != 0) {
        error = sf_error_number(closed);
        return false;
    }
    return true;
}

// Replaces the contents of interleaved. If the file cannot be opened, only error is changed.
bool OggFile::read(const std::string& path, std::vector<float>& interleaved, int& sampleRate, int& channels,
                   std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = sf_strerror(nullptr);
        return false;
    }
    sampleRate = info.samplerate;
    channels = info.channels;
    interleaved.clear();
    std::vector<float> chunk(static_cast<std::size_t>(kChunk * info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), kChunk);
        if (got <= 0) break;
        // got counts frames, not samples, and a short last chunk must not bring along leftovers
        // from the previous one.
        interleaved.insert(interleaved.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    sf_close(file);
    return true;
}

} // namespace soundtrack
