// ParamRef: one value of the parameter store, named as the panel and its edits name it: the
// namespace, the key, and which of the namespace's tables holds it (a key may be in several); or
// a key of the script's config block, which lives with the program, not in the store.
#pragma once

#include "script/ParamType.h"

#include <string>

namespace democore {

struct ParamRef {
    std::string ns;
    std::string key;
    // Which table: the store's own types, in the order of ParamValue's alternatives.
    ParamType kind = ParamType::Float;
    bool config = false; // the config block's key (ns empty)

    bool operator==(const ParamRef&) const = default;
};

} // namespace democore
