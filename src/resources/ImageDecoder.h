// Image decoding over DevIL: JPEG files to RGB (alpha filled in as 255), PNG files to RGBA.
// The first row of a decoded image is the top of the picture.
#pragma once

#include "resources/Image.h"

#include <optional>
#include <string>

namespace democore {

// For JPEG files; logs "loading image <path> failed!" and answers nothing when DevIL can't load it.
std::optional<Image> loadImageRGB(const std::string& path);

// For PNG files; the pixels are copied unchanged, four bytes each.
std::optional<Image> loadImageRGBA(const std::string& path);

} // namespace democore
