// SiteValue: the value one site's text gives: a number, a truth value, a blend factor constant
// or a text (strings and the song's name). A vector's or colour's component is a float.
#pragma once

#include <string>
#include <variant>

namespace democore {

using SiteValue = std::variant<float, int, bool, unsigned int, std::string>;

} // namespace democore
