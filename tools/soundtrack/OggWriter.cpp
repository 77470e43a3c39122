// OGG Vorbis output via libsndfile.
#include "OggWriter.h"

#include <sndfile.h>

#include <algorithm>

namespace soundtrack {

bool OggWriter::write(const std::string& path, const std::vector<float>& interleaved, int sampleRate, int channels,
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
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // Small chunks: libvorbis sizes stack buffers by the frames handed over in one call, and a
    // whole track at once overflows the stack.
    constexpr sf_count_t kChunk = 4096;
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t n = std::min(kChunk, frames - written);
        const sf_count_t done = sf_writef_float(file, interleaved.data() + written * channels, n);
        written += done;
        if (done != n) break;
    }
    if (written != frames) error = sf_strerror(file);
    const int closed = sf_close(file);
    if (written != frames) return false;
    if (closed != 0) {
        error = sf_error_number(closed);
        return false;
    }
    return true;
}

} // namespace soundtrack
