// FreeType outline decomposition into flattened polygons.
#include "OutlineText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>

namespace assetgen {

// Loads a font face through FreeType and turns one character at a time into pixel polygons.
// glyph() has FreeType walk the outline through the callbacks below, which append flattened points
// to the shape being built, then takes the bounds from those points. Each OutlineFont owns its
// library and face from constructor to destructor, and after a failed load glyph() returns empty
// shapes.
struct OutlineFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

struct Decomposer {
    std::vector<Contour>* contours;
    double scale;  // font units (26.6 of the unscaled load) to pixels
    Point last{0, 0};

    // Font outlines have y pointing up, the polygons have it pointing down, hence the minus.
    Point map(const FT_Vector* v) const { return {v->x * scale, -v->y * scale}; }
};

constexpr int kCurveSteps = 16;

// The other callbacks append to contours->back(), so they rely on FreeType calling this first for
// each contour. Returning zero lets the walk continue.
int moveTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->contours->emplace_back();
    d->last = d->map(to);
    d->contours->back().push_back(d->last);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->last = d->map(to);
    d->contours->back().push_back(d->last);
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    const Point p0 = d->last, p1 = d->map(control), p2 = d->map(to);
    // Starts at 1 because p0 is already in the contour; the last step has t exactly 1 and lands on
    // p2.
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = static_cast<double>(i) / kCurveSteps, u = 1.0 - t;
        d->contours->back().push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                                       u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    d->last = p2;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    const Point p0 = d->last, p1 = d->map(c1), p2 = d->map(c2), p3 = d->map(to);
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = static_cast<double>(i) / kCurveSteps, u = 1.0 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        d->contours->back().push_back(
            {a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
    d->last = p3;
    return 0;
}

}  // namespace

OutlineFont::OutlineFont(const std::string& path, double pixelSize) : impl(std::make_unique<Impl>()), size(pixelSize) {
    if (FT_Init_FreeType(&impl->library) != 0) return;
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        std::fprintf(stderr, "cannot open font %s\n", path.c_str());
        return;
    }
    valid = true;
}

OutlineFont::~OutlineFont() {
    // The face goes first, since FT_Done_FreeType also destroys any face still open in its
    // library.
    if (impl->face) FT_Done_Face(impl->face);
    if (impl->library) FT_Done_FreeType(impl->library);
}

GlyphShape OutlineFont::glyph(char32_t c) const {
    GlyphShape shape;
    if (!valid) return shape;
    // An unmapped character gives index 0, the font's missing-glyph shape, which is then loaded
    // like any other.
    const FT_UInt index = FT_Get_Char_Index(impl->face, c);
    // Unscaled outlines keep the design's exact curves; we scale ourselves.
    if (FT_Load_Glyph(impl->face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return shape;
    // An unscaled load gives font units: at size 132 and 1000 units per em, 700 units become 92.4
    // pixels.
    const double scale = size / impl->face->units_per_EM;
    Decomposer d{&shape.contours, scale};
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    FT_Outline_Decompose(&impl->face->glyph->outline, &funcs, &d);
    shape.advance = impl->face->glyph->advance.x * scale;
    // A glyph without contours, such as a space, keeps zero bounds but still has its advance.
    bool first = true;
    for (const auto& contour : shape.contours)
        for (const auto& p : contour) {
            if (first) {
                shape.minX = shape.maxX = p.x;
                shape.minY = shape.maxY = p.y;
                first = false;
            }
            shape.minX = std::min(shape.minX, p.x);
            shape.maxX = std::max(shape.maxX, p.x);
            shape.minY = std::min(shape.minY, p.y);
            shape.maxY = std::max(shape.maxY, p.y);
        }
    return shape;
}

double OutlineFont::capHeight() const {
    const GlyphShape h = glyph(U'H');
    // The top of the H lies above the baseline, so its minY is negative.
    return -h.minY;
}

}  // namespace assetgen
