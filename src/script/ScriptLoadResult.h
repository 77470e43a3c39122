// ScriptLoadResult: what one load of the script gives back to whoever asked for it: whether the
// file could be read, the config block's values (for the wiring to apply) and the parse errors
// in file order, as the error panel shows them ("path line N: message").
#pragma once

#include "core/LoadProblems.h"
#include "script/ScriptConfig.h"

namespace democore {

struct ScriptLoadResult {
    // False when the file could not be opened: the stores were left as they were.
    bool read = false;
    ScriptConfig config;
    // Only LoadProblems::Source::Script entries.
    LoadProblems problems;
};

} // namespace democore
