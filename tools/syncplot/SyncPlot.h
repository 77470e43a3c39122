// SyncPlot: one run of the sync plot tool. Reads the script with the demo's own loader, the
// soundtrack and the cue sheet, lists the off-beat items and writes the pictures.
#pragma once

#include "core/Interruption.h"
#include "PlotOptions.h"

#include <ostream>

namespace syncplot {

class SyncPlot {
public:
    enum Status { Done = 0, Failed = 1, BadRequest = 2 };

    // With an interruption, a signal stops the run between two of its steps (before the next
    // picture is written) with the shell's status for it, 128 + signal.
    explicit SyncPlot(PlotOptions options, const democore::Interruption* interruption = nullptr);

    // Off-beat lines and what was written go to out, warnings and errors to err.
    int run(std::ostream& out, std::ostream& err);

private:
    // The exit status when a signal came (and the line saying so on err), else 0.
    int interrupted(std::ostream& err) const;

    PlotOptions options_;
    const democore::Interruption* interruption_;
};

} // namespace syncplot
