// ParamRef: one value of the parameter store, named as the panel and its edits name it: the
// namespace, the key, and which of the namespace's tables holds it (a key may be in several).
#pragma once

#include <string>

namespace democore {

struct ParamRef {
    // In the order of ParamValue's alternatives.
    enum class Kind { Float, Int, Bool, Blendmode, Range, Vector3, Color3, Color4, String };

    std::string ns;
    std::string key;
    Kind kind = Kind::Float;

    bool operator==(const ParamRef&) const = default;
};

} // namespace democore
