// ParamType: the value types of a namespace line, in the order of ParamValue's alternatives.
#pragma once

namespace democore {

enum class ParamType { Float, Int, Bool, Blendmode, Vector3, Range, Color3, Color4, String };

// The script's word for the type ("float", "color3").
const char* paramTypeWord(ParamType type);
// How many numbers the value holds: 3 for a vector3, 1 for a float, 0 for a string.
int paramComponents(ParamType type);

} // namespace democore
