// The sync plot's command line: the input is its arguments after the program name,
// NUL-separated. What it accepts keeps the plot's width and time range within their limits.
#include "FuzzInput.h"

#include "PlotOptions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input;
    using syncplot::PlotOptions;
    std::string error;
    const auto options = acceptedOrExplained(PlotOptions::parse(input.fields(data, size), error), error);
    if (!options || options->help)
        return 0;
    constexpr int maxMs = PlotOptions::MaxSeconds * 1000;
    const bool within = options->width >= PlotOptions::MinWidth && options->width <= PlotOptions::MaxWidth &&
                        (!options->fromMs || (*options->fromMs >= 0 && *options->fromMs <= maxMs)) &&
                        (!options->toMs || (*options->toMs >= 0 && *options->toMs <= maxMs)) &&
                        (!options->fromMs || !options->toMs || *options->toMs - *options->fromMs >= PlotOptions::MinSpanMs);
    if (!within || options->script().empty() || options->cues().empty())
        std::abort();
    return 0;
}
