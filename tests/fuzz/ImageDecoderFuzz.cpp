// Both picture decoders over the same bytes: a file of either kind may carry the other's name.
// The pixel limit is lowered so that a header asking for the largest picture allowed does not
// take 64 MiB per input; the side limits stay as the demo has them.
#include "FuzzInput.h"

#include "resources/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input; // silences the log
    constexpr std::int64_t maxPixels = 512 * 512;
    democore::decodeJpeg(data, size, maxPixels);
    democore::decodePng(data, size, maxPixels);
    return 0;
}
