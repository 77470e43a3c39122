// Encode, decode, measure, trim: the encoder's overshoot scales with the input, so one trim
// normally suffices; a few more rounds with a growing margin cover the rest.
#include "TrackEncoder.h"

#include "Limiter.h"
#include "OggFile.h"

#include <cmath>

namespace soundtrack {

// Writes the track, reads it back and measures the decoded peak, for at most four rounds. A peak
// at or under the ceiling ends the loop with ok set; otherwise the gain is lowered and the next
// round overwrites the file. A write, read or format failure returns at once with ok false and the
// reason in error.
TrackEncoder::Result TrackEncoder::encode(const std::string& path, const std::vector<float>& pcm, int sampleRate,
                                          double quality, double ceilingDb) {
    Result result;
    std::vector<float> scaled;
    const std::vector<float>* input = &pcm;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!OggFile::write(path, *input, sampleRate, 2, quality, result.error)) return result;
        std::vector<float> decoded;
        int rate = 0, channels = 0;
        if (!OggFile::read(path, decoded, rate, channels, result.error)) return result;
        if (channels != 2 || rate != sampleRate) {
            result.error = "decoded file has an unexpected format";
            return result;
        }
        result.decodedFrames = static_cast<long>(decoded.size() / 2);
        const float peak = Limiter::truePeak(decoded, 2);
        result.truePeakDb = 20.0 * std::log10(std::max(static_cast<double>(peak), 1e-10));
        if (result.truePeakDb <= ceilingDb) {
            result.ok = true;
            return result;
        }
        // The trim adds up over the rounds. In the first, a peak of -0.4 dB against a ceiling of
        // -1 gives -0.6 and a 0.1 margin, so -0.7 dB, a gain of about 0.92.
        result.trimDb += ceilingDb - result.truePeakDb - 0.1 * (attempt + 1);
        const float gain = static_cast<float>(std::pow(10.0, result.trimDb / 20.0));
        scaled.resize(pcm.size());
        // Scales the untouched source, because trimDb is already the total.
        for (std::size_t i = 0; i < pcm.size(); ++i) scaled[i] = pcm[i] * gain;
        input = &scaled;
    }
    result.error = "true peak still above the ceiling after trimming";
    return result;
}

} // namespace soundtrack
