// PNG output through libpng with fixed settings, so the same pixels always give the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

enum class PngFormat { Gray, GrayAlpha, RGB, RGBA };

// Writes 8-bit pixels, rows from the top. Returns false (after a message on stderr) on failure.
bool writePng(const std::string& path, int width, int height, PngFormat format, const std::vector<uint8_t>& pixels);

}  // namespace assetgen
