// Glyph outlines from FreeType turned into polygons, so lettering can be sheared, spaced and
// combined with drawn shapes before it is rasterised.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Raster.h"

namespace assetgen {

struct GlyphShape {
    std::vector<Contour> contours;  // pixel units, y down, origin at the pen on the baseline
    double advance = 0.0;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
};

class OutlineFont {
public:
    OutlineFont(const std::string& path, double pixelSize);
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    bool ok() const { return valid; }
    GlyphShape glyph(char32_t c) const;
    // Height of the capital H in pixels.
    double capHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool valid = false;
    double size;
};

}  // namespace assetgen
