// ScriptLoadOptions: what a load records beyond filling the stores.
#pragma once

namespace democore {

struct ScriptLoadOptions {
    // Where every value in force stands (ScriptLoadResult::sites), for an editor. The demo's
    // own loads leave it off and pay nothing for it.
    bool sites = false;
};

} // namespace democore
