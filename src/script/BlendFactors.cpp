/*
 * Translates blend factor names to OpenGL constants and back by searching one table in either
 * direction.
 */
#include "script/BlendFactors.h"

#include <array>
#include <utility>

namespace democore {

namespace {

const std::array<std::pair<const char*, unsigned int>, 10> Factors{{
    {"gl_zero", 0u},
    {"gl_one", 1u},
    {"gl_src_alpha", 0x302u},
    {"gl_one_minus_src_color", 0x301u},
    {"gl_one_minus_src_alpha", 0x303u},
    {"gl_dst_alpha", 0x304u},
    {"gl_one_minus_dst_alpha", 0x305u},
    {"gl_dst_color", 0x306u},
    {"gl_one_minus_dst_color", 0x307u},
    {"gl_src_alpha_saturate", 0x308u},
}};

} // namespace

// The comparison is exact, so the text must already be in lower case. When nothing matches, out
// keeps its old value.
bool BlendFactors::parse(const std::string& text, unsigned int& out)
{
    for (const auto& [word, value] : Factors)
        if (text == word) {
            out = value;
            return true;
        }
    return false;
}

// No constant stands twice in the table, so the name found is the only one.
std::string BlendFactors::name(unsigned int value)
{
    for (const auto& [word, constant] : Factors)
        if (constant == value)
            return word;
    return {};
}

} // namespace democore
