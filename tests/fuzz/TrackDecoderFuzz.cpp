// The music decoder (libsndfile from memory) and the wave-data and spectrum reads of the result.
#include "FuzzInput.h"

#include "audio/DecodedTrack.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input(".bin");
    democore::DecodedTrack track;
    if (!track.decode(std::vector<unsigned char>(data, data + size)))
        return 0;
    float values[64];
    track.waveData(track.frames() / 2, values, 64);
    track.spectrum(track.frames(), values, 32);
    track.keepFirstChannelOnly();
    track.waveData(track.msToFrame(track.lengthMs()), values, 64);
    return 0;
}
