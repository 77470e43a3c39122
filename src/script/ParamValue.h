// ParamValue: one stored parameter of any type; the alternatives stand in ParamType's order, so
// index() is the type.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Range.h"
#include "core/math/Vector3.h"
#include "script/ParamType.h"

#include <string>
#include <variant>

namespace democore {

using ParamValue = std::variant<float, int, bool, unsigned int, demomath::Vector3, demomath::Range,
                                demomath::Color3, demomath::Color4, std::string>;

inline ParamType paramTypeOf(const ParamValue& value)
{
    return static_cast<ParamType>(value.index());
}

} // namespace democore
