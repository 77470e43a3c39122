// A small baseline JPEG encoder (YCbCr 4:4:4, standard Huffman tables): reproducible bit for bit,
// independent of whatever encoder the machine has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// rgb: width x height x 3 bytes, rows from the top. quality 1..100 (IJG scaling of the standard tables).
bool writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, int quality);

}  // namespace assetgen
