/*
 * Saves each frame at once as its own RGB PNG file, so nothing is left to complete at the end. The
 * file name comes from the index or the demo time, whichever the naming mode selects.
 */
#include "PngSequenceSink.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace capture {

PngSequenceSink::PngSequenceSink(std::string directory, Naming naming)
    : directory_(std::move(directory)), naming_(naming)
{
}

std::string PngSequenceSink::fileName(int index, int timeMs) const
{
    char name[64];
    if (naming_ == Naming::ByIndex)
        std::snprintf(name, sizeof name, "frame_%06d.png", index);
    else
        std::snprintf(name, sizeof name, "at_%06dms.png", timeMs);
    return name;
}

bool PngSequenceSink::write(const Frame& frame, int index, int timeMs)
{
    const std::string path = (std::filesystem::path(directory_) / fileName(index, timeMs)).string();
    // The simplified libpng writer stores no time stamp, so equal frames give equal files.
    png_image image;
    // libpng expects the structure zeroed, with its version set, before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Rows are packed without padding, so the stride is three bytes per pixel.
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, frame.rgb.data(), frame.width * 3, nullptr) != 0;
    if (!ok) {
        error_ = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
    }
    return ok;
}

} // namespace capture
