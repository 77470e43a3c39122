// The cue sheet reader the sync plot uses: any text either reads as a sheet or is refused with a
// reason, and a sheet it accepts writes back to text that reads the same.
#include "CueSheet.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto sheet = soundtrack::CueSheet::fromText(text, error);
    if (!sheet) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const auto again = soundtrack::CueSheet::fromText(sheet->toText(), error);
    if (!again || again->cues().size() != sheet->cues().size())
        std::abort();
    return 0;
}
