// Image decoding over DevIL.
#include "resources/ImageDecoder.h"

#include "core/FileUtils.h"
#include "core/Log.h"

#include <IL/il.h>

#include <cstddef>
#include <cstring>

namespace democore {

namespace {

// Both variants share everything but the conversion and the per-pixel copy.
std::optional<Image> decode(const std::string& path, bool withAlpha)
{
    ilInit();
    // Ask DevIL for top-first rows; the texture coordinates of scenes and fonts rely on it.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);

    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);

    const std::string file = nativePath(path);
    if (!ilLoadImage(file.c_str())) {
        Log::write("loading image ", path, " failed!");
        ilDeleteImages(1, &id);
        return std::nullopt;
    }

    const int width = ilGetInteger(IL_IMAGE_WIDTH);
    const int height = ilGetInteger(IL_IMAGE_HEIGHT);
    const bool bottomFirst = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgba(count * 4u);

    // Unsigned bytes: a signed conversion would halve every channel.
    const int channels = withAlpha ? 4 : 3;
    if (!ilConvertImage(withAlpha ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE) || ilGetData() == nullptr) {
        Log::write("loading image ", path, " failed!");
        ilDeleteImages(1, &id);
        return std::nullopt;
    }
    const auto* source = static_cast<const std::uint8_t*>(ilGetData());
    const std::size_t rowPixels = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const int sourceRow = bottomFirst ? height - 1 - y : y;
        const std::uint8_t* in = source + static_cast<std::size_t>(sourceRow) * rowPixels * channels;
        std::uint8_t* out = rgba.data() + static_cast<std::size_t>(y) * rowPixels * 4u;
        if (withAlpha) {
            std::memcpy(out, in, rowPixels * 4u);
            continue;
        }
        for (std::size_t x = 0; x < rowPixels; ++x) {
            out[x * 4 + 0] = in[x * 3 + 0];
            out[x * 4 + 1] = in[x * 3 + 1];
            out[x * 4 + 2] = in[x * 3 + 2];
            out[x * 4 + 3] = 255;
        }
    }

    ilDeleteImages(1, &id);
    return Image(width, height, std::move(rgba));
}

} // namespace

std::optional<Image> loadImageRGB(const std::string& path)
{
    return decode(path, false);
}

std::optional<Image> loadImageRGBA(const std::string& path)
{
    return decode(path, true);
}

} // namespace democore
