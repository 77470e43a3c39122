// BlendFactors: the ten blend factor names a blendmode line may hold and the OpenGL constants
// they stand for (there is no name for GL_SRC_COLOR).
#pragma once

#include <string>

namespace democore {

class BlendFactors {
public:
    // False when text is none of the names.
    static bool parse(const std::string& text, unsigned int& out);
    // The name of a constant, or empty when none has it.
    static std::string name(unsigned int value);
};

} // namespace democore
