// JPEG output through TurboJPEG.
#include "JpegWriter.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace assetgen {

namespace {

// Lets unique_ptr own the compressor, so every return after it has started destroys it.
struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

struct TurboJpegBuffer {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

bool writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, int quality) {
    // The sign tests come first so a negative size cannot turn into a huge size_t. A 2 x 2 picture
    // needs exactly 2 * 2 * 3 = 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
        std::fprintf(stderr, "writeJpeg %s: pixel buffer has the wrong size\n", path.c_str());
        return false;
    }
    const std::unique_ptr<void, TurboJpegCloser> handle(tjInitCompress());
    if (!handle) {
        std::fprintf(stderr, "writeJpeg %s: TurboJPEG did not start\n", path.c_str());
        return false;
    }
    // A null pointer with size 0 makes tjCompress2 allocate the output itself, which is why tjFree
    // has to release it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle.get(), rgb.data(), width, width * 3, height, TJPF_RGB, &out, &size,
                                   TJSAMP_444, std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
    // Ownership is taken before status is checked, so a buffer left by a failed call is freed too.
    const std::unique_ptr<unsigned char, TurboJpegBuffer> encoded(out);
    if (status != 0) {
        std::fprintf(stderr, "writeJpeg %s: %s\n", path.c_str(), tjGetErrorStr2(handle.get()));
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "writeJpeg: cannot open %s\n", path.c_str());
        return false;
    }
    file.write(reinterpret_cast<const char*>(encoded.get()), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

}  // namespace assetgen
