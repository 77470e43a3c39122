// The cue sheet reader the sync plot uses: any text either reads as a sheet or is refused with a
// reason, and a sheet it accepts writes back to text that reads as the same sheet, every header
// value and cue field alike.
#include "CueSheet.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool same(const soundtrack::CueSheet::Cue& a, const soundtrack::CueSheet::Cue& b)
{
    return a.kind == b.kind && a.name == b.name && a.timeMs == b.timeMs && a.lengthMs == b.lengthMs &&
           a.note == b.note;
}

} // namespace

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
    if (!again || again->bpm() != sheet->bpm() || again->offsetMs() != sheet->offsetMs() ||
        again->lengthMs() != sheet->lengthMs() || again->endMs() != sheet->endMs() ||
        again->cues().size() != sheet->cues().size())
        std::abort();
    for (std::size_t i = 0; i < sheet->cues().size(); ++i)
        if (!same(again->cues()[i], sheet->cues()[i]))
            std::abort();
    return 0;
}
