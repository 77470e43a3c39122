// Float image buffers the generators paint into before they are quantised and written.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

// One float channel, row 0 at the top of the picture.
class Plane {
public:
    Plane() = default;
    Plane(int width, int height, float fill = 0.0f);

    int width() const { return w; }
    int height() const { return h; }
    float& at(int x, int y) { return data[static_cast<size_t>(y) * w + x]; }
    float at(int x, int y) const { return data[static_cast<size_t>(y) * w + x]; }
    // Wrapping bilinear read, for tileable images.
    float sampleWrap(float x, float y) const;
    std::vector<float>& values() { return data; }
    const std::vector<float>& values() const { return data; }

private:
    int w = 0;
    int h = 0;
    std::vector<float> data;
};

// Pixel-space inside test used by the supersampling rasteriser.
using InsideFn = std::function<bool(double x, double y)>;

// Coverage of a shape over the pixel grid, sampled n x n per pixel inside the
// box [x0, x1) x [y0, y1) (pixel coordinates, clipped to the plane).
Plane coverage(int width, int height, const InsideFn& inside, int x0, int y0, int x1, int y1, int n = 8);

// A polygon with several contours filled with the non-zero winding rule.
struct Point {
    double x;
    double y;
};
using Contour = std::vector<Point>;
Plane fillContours(int width, int height, const std::vector<Contour>& contours, int n = 8);

// Per-pixel combinations.
void addInto(Plane& dst, const Plane& src, float weight = 1.0f);         // dst = dst + w*src
void unionInto(Plane& dst, const Plane& src);                              // dst = max(dst, src)
void subtractFrom(Plane& dst, const Plane& src);                           // dst = dst * (1 - src)
void clamp01(Plane& p);

// Separable gaussian blur; wrap selects periodic edges (for tiles) or zero edges.
Plane blur(const Plane& src, float sigma, bool wrap);

// Quantise 0..1 to a byte with rounding.
uint8_t toByte(float v);

}  // namespace assetgen
