// sorrelvane-syncplot: draws the demo's timeline over its soundtrack and cue sheet and lists
// every event edge and trigger that is off the beat.
#include "PlotOptions.h"
#include "SyncPlot.h"

#include "core/DataLocation.h"

#include <cstdio>
#include <filesystem>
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
    // --data takes the folder holding data/ too, as the demo's does.
    if (options->dataDir != syncplot::PlotOptions::DefaultDataDir && democore::DataLocation::holdsData(options->dataDir))
        options->dataDir += "/data";
    // Without --data the plot reads the data set the demo would run here: ./data, or the installed one.
    if (options->dataDir == syncplot::PlotOptions::DefaultDataDir && options->scriptPath.empty() &&
        !std::filesystem::is_directory(syncplot::PlotOptions::DefaultDataDir)) {
        const std::string installed = democore::DataLocation::installedRoot(democore::DataLocation::fromProcess(""));
        if (!installed.empty())
            options->dataDir = installed + "/data";
    }
    const democore::Interruption interruption;
    return syncplot::SyncPlot(std::move(*options), &interruption).run(std::cout, std::cerr);
}
