// Image: one decoded picture or render-target image held in memory as RGBA bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace democore {

class Image {
public:
    Image() = default;
    Image(int w, int h, std::vector<std::uint8_t> rgba) : width(w), height(h), pixels(std::move(rgba)), hasPixels(true) {}

    // Releases the pixels; width and height stay valid.
    void freePixels()
    {
        pixels.clear();
        pixels.shrink_to_fit();
        hasPixels = false;
    }

    bool empty() const { return !hasPixels; }

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes, first row is the top of the picture
    bool hasPixels = false;
};

// An image of width x height pixels, every byte zero (render targets start like this).
Image createBlankImage(int width, int height);

} // namespace democore
