// Encodes the finished track and checks the result: lossy coding can push inter-sample peaks
// above what the limiter left, so the file is decoded, its true peak measured, and the whole
// track trimmed and encoded again until it is under the ceiling.
#pragma once

#include <string>
#include <vector>

namespace soundtrack {

class TrackEncoder {
public:
    struct Result {
        bool ok = false;
        double truePeakDb = -200.0; // of the decoded file
        double trimDb = 0.0;        // gain applied before the final encode (0 or negative)
        long decodedFrames = 0;
        std::string error;
    };

    static Result encode(const std::string& path, const std::vector<float>& pcm, int sampleRate, double quality,
                         double ceilingDb);
};

} // namespace soundtrack
