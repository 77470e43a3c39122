// JPEG output through libjpeg-turbo (TurboJPEG) with fixed settings: baseline, 4:4:4, accurate
// DCT, so the same pixels always give the same file with the same library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// rgb: width x height x 3 bytes, rows from the top. quality 1..100.
bool writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, int quality);

}  // namespace assetgen
