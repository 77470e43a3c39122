// SyncPlot: one run of the sync plot tool. Reads the script with the demo's own loader, the
// soundtrack and the cue sheet, lists the off-beat items and writes the pictures.
#pragma once

#include "PlotOptions.h"

#include <ostream>

namespace syncplot {

class SyncPlot {
public:
    enum Status { Done = 0, Failed = 1, BadRequest = 2 };

    explicit SyncPlot(PlotOptions options);

    // Off-beat lines and what was written go to out, warnings and errors to err.
    int run(std::ostream& out, std::ostream& err);

private:
    PlotOptions options_;
};

} // namespace syncplot
