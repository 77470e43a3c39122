// ScriptLoadResult: what one load of the script gives back to whoever asked for it: whether the
// file could be read, the config block's values (for the wiring to apply) and the parse errors
// in file order, as the error panel shows them ("path line N: message"), and, when the load was
// asked for them, where each stored value and each trigger block stands in the file.
#pragma once

#include "core/LoadProblems.h"
#include "script/BlockSite.h"
#include "script/ScriptConfig.h"
#include "script/ValueSite.h"

#include <vector>

namespace democore {

struct ScriptLoadResult {
    // False when the file could not be opened: the stores were left as they were.
    bool read = false;
    ScriptConfig config;
    // Only LoadProblems::Source::Script entries.
    LoadProblems problems;
    // Only with ScriptLoadOptions::sites: one per value in force, in file order...
    std::vector<ValueSite> sites;
    // ...and one per trigger block in force.
    std::vector<BlockSite> triggerBlocks;
};

} // namespace democore
