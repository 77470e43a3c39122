/*
 * Describes each value type by its script word and by how many numbers it holds.
 */
#include "script/ParamType.h"

namespace democore {

const char* paramTypeWord(ParamType type)
{
    switch (type) {
    case ParamType::Float: return "float";
    case ParamType::Int: return "int";
    case ParamType::Bool: return "bool";
    case ParamType::Blendmode: return "blendmode";
    case ParamType::Vector3: return "vector3";
    case ParamType::Range: return "range";
    case ParamType::Color3: return "color3";
    case ParamType::Color4: return "color4";
    case ParamType::String: return "string";
    }
    // Reached only by a value outside the enumeration. Leaving out a default lets compilers warn
    // when a new type has no word.
    return "";
}

int paramComponents(ParamType type)
{
    switch (type) {
    case ParamType::Vector3:
    case ParamType::Color3: return 3;
    case ParamType::Range: return 2;
    case ParamType::Color4: return 4;
    case ParamType::String: return 0;
    // Float, int, bool and blendmode end here, and so would a new type, which needs its own case
    // if it holds more than one number.
    default: return 1;
    }
}

} // namespace democore
