// PNG output through libpng: no time or text chunks, fixed compression, so output is reproducible.
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace assetgen {

namespace {

// Bytes per pixel, since samples are 8 bits. Must stay in step with colorType, or libpng would
// read rows of the wrong length; both fall back to RGBA for a value outside the enum.
int channels(PngFormat f) {
    switch (f) {
        case PngFormat::Gray: return 1;
        case PngFormat::GrayAlpha: return 2;
        case PngFormat::RGB: return 3;
        case PngFormat::RGBA: return 4;
    }
    return 4;
}

int colorType(PngFormat f) {
    switch (f) {
        case PngFormat::Gray: return PNG_COLOR_TYPE_GRAY;
        case PngFormat::GrayAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
        case PngFormat::RGB: return PNG_COLOR_TYPE_RGB;
        case PngFormat::RGBA: return PNG_COLOR_TYPE_RGBA;
    }
    return PNG_COLOR_TYPE_RGBA;
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

}  // namespace

bool writePng(const std::string& path, int width, int height, PngFormat format, const std::vector<uint8_t>& pixels) {
    const size_t stride = static_cast<size_t>(width) * channels(format);
    // Checked before fopen, because mode wb empties an existing file. An RGB picture of 10 x 2
    // needs 30 * 2 = 60 bytes.
    if (pixels.size() != stride * height) {
        std::fprintf(stderr, "writePng %s: pixel buffer has the wrong size\n", path.c_str());
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "writePng: cannot open %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // libpng reports errors by jumping back to here, with setjmp then returning non-zero. file was
    // made earlier, so unique_ptr still closes it; objects with destructors must not be created
    // further down, as the jump would skip them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "writePng: libpng failed on %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, colorType(format), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(pixels.data() + stride * y));
    }
    // The null info means no further metadata chunks follow the pixels.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace assetgen
