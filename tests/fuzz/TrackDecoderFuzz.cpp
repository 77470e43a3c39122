// The music decoder (libsndfile from memory) and the wave-data and spectrum reads of the result.
// The sample limit is lowered: a few bytes of a packed format can decode to the whole 256 MiB.
#include "FuzzInput.h"

#include "audio/DecodedTrack.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input; // silences the log
    democore::DecodedTrack track;
    if (!track.decode(std::vector<unsigned char>(data, data + size), std::int64_t{1} << 16))
        return 0;
    float values[64];
    track.waveData(track.frames() / 2, values, 64);
    track.spectrum(track.frames(), values, 32);
    track.keepFirstChannelOnly();
    track.waveData(track.msToFrame(track.lengthMs()), values, 64);
    return 0;
}
