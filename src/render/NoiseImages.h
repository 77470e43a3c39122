// The three film-grain images every grain pass picks from (one at random per pass).
#pragma once

#include <array>

namespace democore {

inline constexpr std::array<const char*, 3> NoiseImages = {"kohina1.png", "kohina2.png", "kohina3.png"};

} // namespace democore
