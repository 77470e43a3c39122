// The capture program's command line: the input is its arguments after the program name,
// NUL-separated. What it accepts keeps every value within the limits the capture sizes things by.
#include "FuzzInput.h"

#include "CaptureOptions.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input;
    using capture::CaptureOptions;
    std::string error;
    const auto options = acceptedOrExplained(CaptureOptions::parse(input.fields(data, size), error), error);
    if (!options || options->help)
        return 0;
    const bool within = options->fps >= CaptureOptions::MinFps && options->fps <= CaptureOptions::MaxFps &&
                        options->width >= CaptureOptions::MinSize && options->width <= CaptureOptions::MaxSize &&
                        options->height >= CaptureOptions::MinSize && options->height <= CaptureOptions::MaxSize &&
                        options->fromMs >= 0 && (!options->toMs || *options->toMs > options->fromMs);
    const bool atSorted = std::adjacent_find(options->atMs.begin(), options->atMs.end(),
                                             [](int a, int b) { return a >= b; }) == options->atMs.end();
    if (!within || !atSorted || (!options->atMs.empty() && options->atMs.front() < options->fromMs))
        std::abort();
    return 0;
}
