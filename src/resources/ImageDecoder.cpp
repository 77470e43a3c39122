// Image decoding over TurboJPEG and libpng's simplified reader, both from bytes in memory.
#include "resources/ImageDecoder.h"

#include "core/FileUtils.h"
#include "core/Log.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace democore {

namespace {

bool withinLimits(std::int64_t width, std::int64_t height, std::int64_t maxPixels)
{
    return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
           width * height <= std::min(maxPixels, MaxImagePixels);
}

struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// Releases what libpng holds for a read that did not finish.
struct PngReadGuard {
    png_image& image;
    ~PngReadGuard() { png_image_free(&image); }
};

std::optional<Image> loadWith(const std::string& path,
                              std::optional<Image> (*decoder)(const std::uint8_t*, std::size_t, std::int64_t))
{
    std::optional<Image> image;
    if (const auto bytes = readFileContents(path, MaxImageFileBytes))
        image = decoder(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), MaxImagePixels);
    if (!image)
        Log::write("loading image ", path, " failed!");
    return image;
}

} // namespace

std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels)
{
    if (!data || size == 0 || size > MaxImageFileBytes)
        return std::nullopt;
    const std::unique_ptr<void, TurboJpegCloser> handle(tjInitDecompress());
    if (!handle)
        return std::nullopt;
    // The header alone gives the size, so an absurd one costs nothing.
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourspace = 0;
    auto* source = const_cast<unsigned char*>(data);
    const auto length = static_cast<unsigned long>(size);
    if (tjDecompressHeader3(handle.get(), source, length, &width, &height, &subsampling, &colourspace) != 0 ||
        !withinLimits(width, height, maxPixels))
        return std::nullopt;

    // RGBX: TurboJPEG fills the fourth byte with 255. Progressive files with an absurd number of
    // scans are refused rather than decoded for minutes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    if (tjDecompress2(handle.get(), source, length, rgba.data(), width, width * 4, height, TJPF_RGBX,
                      TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(handle.get()) != TJERR_WARNING) // a damaged tail still gives a picture
        return std::nullopt;
    return Image(width, height, std::move(rgba));
}

std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels)
{
    if (!data || size == 0 || size > MaxImageFileBytes)
        return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const PngReadGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, data, size) || !withinLimits(image.width, image.height, maxPixels))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return std::nullopt;
    return Image(static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgba));
}

std::optional<Image> loadImageRGB(const std::string& path)
{
    return loadWith(path, &decodeJpeg);
}

std::optional<Image> loadImageRGBA(const std::string& path)
{
    return loadWith(path, &decodePng);
}

} // namespace democore
