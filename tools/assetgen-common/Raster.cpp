// Float image buffers, supersampled shape coverage and simple per-pixel operations.
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Plane::Plane(int width, int height, float fill)
    : w(width), h(height), data(static_cast<size_t>(width) * height, fill) {}

// Whole coordinates hit a value exactly. For x = -0.25 and w = 4, floor gives -1 and tx is 0.75,
// so the result is a quarter of column 3 plus three quarters of column 0. The plane must not be
// empty, since wrap divides by its size.
float Plane::sampleWrap(float x, float y) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float tx = x - fx;
    const float ty = y - fy;
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    const int x0 = wrap(static_cast<int>(fx), w);
    const int y0 = wrap(static_cast<int>(fy), h);
    const int x1 = (x0 + 1) % w;
    const int y1 = (y0 + 1) % h;
    const float a = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
    const float b = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
    return a + (b - a) * ty;
}

Plane coverage(int width, int height, const InsideFn& inside, int x0, int y0, int x1, int y1, int n) {
    Plane out(width, height);
    // Clipping keeps at() inside the buffer, as it has no bounds check; a box wholly outside
    // leaves the plane at 0.
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(width, x1);
    y1 = std::min(height, y1);
    const double step = 1.0 / n;
    const float norm = 1.0f / static_cast<float>(n * n);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    if (inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step)) ++hits;
                }
            }
            out.at(x, y) = hits * norm;
        }
    }
    return out;
}

Plane fillContours(int width, int height, const std::vector<Contour>& contours, int n) {
    // Scanline fill on the subsample grid: for each subsample row collect edge
    // crossings with their winding direction, then walk the subsample columns.
    Plane out(width, height);
    struct Crossing {
        double x;
        int dir;
    };
    double minY = 1e30, maxY = -1e30;
    for (const auto& c : contours) {
        for (const auto& p : c) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // Still true only when no contour has a point.
    if (minY > maxY) return out;
    const int rowStart = std::max(0, static_cast<int>(std::floor(minY)) * n);
    const int rowEnd = std::min(height * n, static_cast<int>(std::ceil(maxY)) * n + n);
    const float norm = 1.0f / static_cast<float>(n * n);
    std::vector<Crossing> xs;
    for (int row = rowStart; row < rowEnd; ++row) {
        const double sy = (row + 0.5) / n;
        xs.clear();
        for (const auto& c : contours) {
            const size_t m = c.size();
            for (size_t i = 0; i < m; ++i) {
                const Point& a = c[i];
                const Point& b = c[(i + 1) % m];
                // Half-open test: a vertex lying on the row counts once where the outline passes
                // through it, and horizontal edges are skipped, so b.y - a.y is not 0 below.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                    const double t = (sy - a.y) / (b.y - a.y);
                    xs.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
                }
            }
        }
        if (xs.empty()) continue;
        std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        const int py = row / n;
        int winding = 0;
        // Contours are closed, so winding is back to 0 at the last crossing and no span starts
        // there.
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            if (winding == 0) continue;
            // Subsample columns whose centres lie in [xs[i].x, xs[i+1].x).
            const int c0 = std::max(0, static_cast<int>(std::ceil(xs[i].x * n - 0.5)));
            // Column col has its centre at (col + 0.5) / n. With n = 8, a span from 1.0 to 2.0
            // gives ceil(7.5) = 8 and ceil(15.5) - 1 = 15, the eight columns of pixel 1.
            const int c1 = std::min(width * n - 1, static_cast<int>(std::ceil(xs[i + 1].x * n - 0.5)) - 1);
            for (int col = c0; col <= c1; ++col) out.at(col / n, py) += norm;
        }
    }
    // Adding norm repeatedly can round past 1 when 1 / (n * n) is not an exact float, as for n =
    // 3.
    clamp01(out);
    return out;
}

void addInto(Plane& dst, const Plane& src, float weight) {
    auto& d = dst.values();
    const auto& s = src.values();
    for (size_t i = 0; i < d.size(); ++i) d[i] += weight * s[i];
}

// Two coverages of 0.5 stay 0.5 here where addInto would give 1, so overlapping shapes do not
// build up. Both planes must have the same size.
void unionInto(Plane& dst, const Plane& src) {
    auto& d = dst.values();
    const auto& s = src.values();
    for (size_t i = 0; i < d.size(); ++i) d[i] = std::max(d[i], s[i]);
}

void subtractFrom(Plane& dst, const Plane& src) {
    auto& d = dst.values();
    const auto& s = src.values();
    // Clamping keeps the factor within 0..1, so src values above 1 cannot flip the sign of dst.
    for (size_t i = 0; i < d.size(); ++i) d[i] *= 1.0f - std::clamp(s[i], 0.0f, 1.0f);
}

void clamp01(Plane& p) {
    for (auto& v : p.values()) v = std::clamp(v, 0.0f, 1.0f);
}

Plane blur(const Plane& src, float sigma, bool wrap) {
    if (sigma <= 0.0f) return src;
    // Beyond three sigma the weights are negligible; sigma 0.7 gives r = 3 and seven weights.
    const int r = static_cast<int>(std::ceil(sigma * 3.0f));
    std::vector<float> k(2 * r + 1);
    float sum = 0.0f;
    for (int i = -r; i <= r; ++i) {
        k[i + r] = std::exp(-0.5f * i * i / (sigma * sigma));
        sum += k[i + r];
    }
    // Weights that sum to 1 leave a flat area unchanged; with zero edges the border still fades.
    for (auto& v : k) v /= sum;
    const int w = src.width();
    const int h = src.height();
    Plane tmp(w, h), out(w, h);
    auto fetch = [&](const Plane& p, int x, int y) -> float {
        if (wrap) return p.at(((x % w) + w) % w, ((y % h) + h) % h);
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return p.at(x, y);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0.0f;
            for (int i = -r; i <= r; ++i) acc += k[i + r] * fetch(src, x + i, y);
            tmp.at(x, y) = acc;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0.0f;
            // Reads tmp, so the vertical pass builds on the finished horizontal one; filtering in
            // place would mix blurred and unblurred rows.
            for (int i = -r; i <= r; ++i) acc += k[i + r] * fetch(tmp, x, y + i);
            out.at(x, y) = acc;
        }
    return out;
}

uint8_t toByte(float v) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    // Halves round up: 0.5 * 255 = 127.5 becomes 128.
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

}  // namespace assetgen
