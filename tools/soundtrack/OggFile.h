// OGG Vorbis files through libsndfile: writing the track, and reading it back to check what
// the lossy encoder made of it.
#pragma once

#include <string>
#include <vector>

namespace soundtrack {

class OggFile {
public:
    // quality: libsndfile's VBR quality, 0 (small) .. 1 (best).
    static bool write(const std::string& path, const std::vector<float>& interleaved, int sampleRate, int channels,
                      double quality, std::string& error);
    // Any format libsndfile reads; fills interleaved samples, rate and channel count.
    static bool read(const std::string& path, std::vector<float>& interleaved, int& sampleRate, int& channels,
                     std::string& error);
};

} // namespace soundtrack
