// Image decoding: JPEG files through libjpeg-turbo (TurboJPEG) to RGB with alpha filled in as
// 255, PNG files through libpng's simplified reader to RGBA. The first row of a decoded image is
// the top of the picture. The size is read from the header first: a picture wider or higher than
// MaxImageSide, or of more than MaxImagePixels pixels, is refused before any pixel is decoded.
#pragma once

#include "resources/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace democore {

// 8192 on a side and 64 MiB of RGBA at most: larger than any texture the demo draws.
constexpr int MaxImageSide = 8192;
constexpr std::int64_t MaxImagePixels = std::int64_t{4096} * 4096;
// An image file larger than this is not read into memory.
constexpr std::size_t MaxImageFileBytes = std::size_t{64} << 20;

// For JPEG files; logs "loading image <path> failed!" and answers nothing when the file can't be
// read or decoded, or is beyond the limits.
std::optional<Image> loadImageRGB(const std::string& path);

// For PNG files; the pixels are copied unchanged, four bytes each. Fails like loadImageRGB.
std::optional<Image> loadImageRGBA(const std::string& path);

// The decoders over bytes in memory, without the log line. maxPixels may lower MaxImagePixels
// (never raise it), for a reader that must not take that much memory per picture.
std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels = MaxImagePixels);
std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels = MaxImagePixels);

} // namespace democore
