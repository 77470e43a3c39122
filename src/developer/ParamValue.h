// ParamValue: a new value for one parameter, of the type its table holds; the alternatives
// stand in the order of ParamRef::Kind. A blend mode is its GL factor, apart from the ints.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Range.h"
#include "core/math/Vector3.h"
#include "developer/ParamRef.h"

#include <string>
#include <variant>

namespace democore {

struct BlendFactor {
    unsigned int factor = 0;
};

using ParamValue = std::variant<float, int, bool, BlendFactor, demomath::Range, demomath::Vector3, demomath::Color3,
                                demomath::Color4, std::string>;

// The table a value belongs in.
inline ParamRef::Kind kindOf(const ParamValue& value) { return static_cast<ParamRef::Kind>(value.index()); }

} // namespace democore
