// The flash report reader the sync plot uses: any text either reads as a report or is refused
// with a reason, and a report it accepts writes back to text that reads the same.
#include "FlashReport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto report = flashcheck::FlashReport::parse(text, error);
    if (!report) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const auto again = flashcheck::FlashReport::parse(report->text(), error);
    if (!again || again->frames().size() != report->frames().size() || again->passes() != report->passes())
        std::abort();
    return 0;
}
