// Both picture decoders over the same bytes: a file of either kind may carry the other's name.
#include "FuzzInput.h"

#include "resources/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input(".bin"); // silences the log
    democore::decodeJpeg(data, size);
    democore::decodePng(data, size);
    return 0;
}
