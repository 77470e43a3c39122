// ParamRef: one value of the parameter store, named as the panel and its edits name it: the
// namespace, the key, and which of the namespace's tables holds it (a key may be in several).
#pragma once

#include "script/ParamType.h"

#include <string>

namespace democore {

struct ParamRef {
    std::string ns;
    std::string key;
    // Which table: the store's own types, in the order of ParamValue's alternatives.
    ParamType kind = ParamType::Float;

    bool operator==(const ParamRef&) const = default;
};

} // namespace democore
