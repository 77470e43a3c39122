// The three film-grain images every grain pass picks from (one at random per pass).
#pragma once

#include "core/math/MathUtils.h"

#include <array>

namespace democore {

inline constexpr std::array<const char*, 3> NoiseImages = {"kohina1.png", "kohina2.png", "kohina3.png"};

// The pass's pick: one draw from the demo's random sequence.
inline const char* randomNoiseImage()
{
    return NoiseImages[demomath::rand() % 3];
}

} // namespace democore
