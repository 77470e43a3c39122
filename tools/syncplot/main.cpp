// sorrelvane-syncplot: draws the demo's timeline over its soundtrack and cue sheet and lists
// every event edge and trigger that is off the beat.
#include "PlotOptions.h"
#include "SyncPlot.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = syncplot::PlotOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "sorrelvane-syncplot: %s\nTry 'sorrelvane-syncplot --help'.\n", error.c_str());
        return syncplot::SyncPlot::BadRequest;
    }
    if (options->help) {
        std::fputs(syncplot::PlotOptions::usage(), stdout);
        return 0;
    }
    return syncplot::SyncPlot(std::move(*options)).run(std::cout, std::cerr);
}
