// Underwater caustics: light refracted by a looping wave surface and gathered on the floor.
#pragma once

#include <string>

namespace assetgen {

// Writes cau_001.jpg .. cau_NNN.jpg (size x size). Every frame tiles seamlessly and the
// sequence loops: the frame after the last is the first again.
bool writeCaustics(const std::string& dir, int size, int frames);

}  // namespace assetgen
