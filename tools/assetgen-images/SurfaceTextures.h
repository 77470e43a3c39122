// Film grain frames, the smoke puff and the flow field of the feedback effect.
#pragma once

#include <string>

namespace assetgen {

// Writes kohina1.png .. kohina3.png (size x size, grey film grain, tileable).
bool writeFilmGrain(const std::string& dir, int size);

// Writes smoke1.png (size x size, white puff in the alpha channel).
bool writeSmoke(const std::string& dir, int size);

// Writes flowtest.png (size x size): red/green a divergence-free flow vector around 0.5,
// blue a second, finer stream function whose curl the shader adds as swirl. Tileable.
bool writeFlowField(const std::string& dir, int size);

}  // namespace assetgen
