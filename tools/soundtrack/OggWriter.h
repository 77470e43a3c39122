// Writes interleaved float samples as OGG Vorbis through libsndfile.
#pragma once

#include <string>
#include <vector>

namespace soundtrack {

class OggWriter {
public:
    // quality: libsndfile's VBR quality, 0 (small) .. 1 (best).
    static bool write(const std::string& path, const std::vector<float>& interleaved, int sampleRate, int channels,
                      double quality, std::string& error);
};

} // namespace soundtrack
