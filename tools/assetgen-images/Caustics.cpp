// Caustics by photon gathering: a grid of light rays is bent by the slope of a periodic wave
// surface and counted where it lands. Wave vectors and temporal frequencies are integers, so
// the pattern repeats across the tile and over the loop.
#include "Caustics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "JpegWriter.h"
#include "Noise.h"
#include "Raster.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Wave {
    int kx, ky;   // cycles across the tile
    int cycles;   // cycles over the whole loop
    double amplitude;
    double phase;
};

std::vector<Wave> makeWaves() {
    Rng rng(0x636175737469ULL);
    std::vector<Wave> waves;
    while (waves.size() < 18) {
        const int kx = static_cast<int>(std::floor(rng.range(-7, 8)));
        const int ky = static_cast<int>(std::floor(rng.range(-7, 8)));
        const double k = std::sqrt(static_cast<double>(kx * kx + ky * ky));
        if (k < 2.5 || k > 7.5) continue;
        // Deep-water waves: longer waves travel faster; at least one cycle per loop.
        int cycles = std::max(1, static_cast<int>(std::lround(std::sqrt(k) * 0.8)));
        if (rng.uniform() < 0.5) cycles = -cycles;
        waves.push_back({kx, ky, cycles, 1.0 / std::pow(k, 2.0), rng.range(0, kTwoPi)});
    }
    return waves;
}

}  // namespace

bool writeCaustics(const std::string& dir, int size, int frames) {
    const auto waves = makeWaves();
    // Depth of the floor below the surface, chosen so the rays cross and fold into bright lines.
    double curvature = 0.0;
    for (const auto& w : waves) {
        const double k2 = (w.kx * w.kx + w.ky * w.ky) * kTwoPi * kTwoPi;
        curvature += w.amplitude * w.amplitude * k2 * k2 * 0.5;
    }
    const double depth = 1.15 / std::sqrt(curvature);

    const int rays = size * 4;  // 16 rays per pixel
    bool ok = true;
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / frames;
        Plane light(size, size);
        // cos(a + b) = cos a cos b - sin a sin b: per-column and per-row tables make each ray cheap.
        const size_t nw = waves.size();
        std::vector<double> colCos(nw * rays), colSin(nw * rays), rowCos(nw * rays), rowSin(nw * rays);
        for (size_t k = 0; k < nw; ++k) {
            const Wave& w = waves[k];
            for (int i = 0; i < rays; ++i) {
                const double p = (i + 0.5) / rays;
                colCos[k * rays + i] = std::cos(kTwoPi * w.kx * p);
                colSin[k * rays + i] = std::sin(kTwoPi * w.kx * p);
                rowCos[k * rays + i] = std::cos(kTwoPi * (w.ky * p - w.cycles * t) + w.phase);
                rowSin[k * rays + i] = std::sin(kTwoPi * (w.ky * p - w.cycles * t) + w.phase);
            }
        }
        for (int j = 0; j < rays; ++j) {
            for (int i = 0; i < rays; ++i) {
                const double x = (i + 0.5) / rays, y = (j + 0.5) / rays;
                double gx = 0.0, gy = 0.0;
                for (size_t k = 0; k < nw; ++k) {
                    const double c = colCos[k * rays + i] * rowCos[k * rays + j] - colSin[k * rays + i] * rowSin[k * rays + j];
                    gx += waves[k].amplitude * kTwoPi * waves[k].kx * c;
                    gy += waves[k].amplitude * kTwoPi * waves[k].ky * c;
                }
                const double px = (x + depth * gx) * size - 0.5, py = (y + depth * gy) * size - 0.5;
                const double fx = std::floor(px), fy = std::floor(py);
                const float tx = static_cast<float>(px - fx), ty = static_cast<float>(py - fy);
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                auto wrap = [size](int v) { return ((v % size) + size) % size; };
                light.at(wrap(ix), wrap(iy)) += (1 - tx) * (1 - ty);
                light.at(wrap(ix + 1), wrap(iy)) += tx * (1 - ty);
                light.at(wrap(ix), wrap(iy + 1)) += (1 - tx) * ty;
                light.at(wrap(ix + 1), wrap(iy + 1)) += tx * ty;
            }
        }
        const float perPixel = static_cast<float>(size) * size / (static_cast<float>(rays) * rays);
        for (auto& v : light.values()) v *= perPixel;  // mean 1
        light = blur(light, 0.7f, true);
        // Exposure chosen so the frame averages a little under mid grey.
        auto meanFor = [&](double k) {
            double s = 0.0;
            for (float v : light.values()) s += 1.0 - std::exp(-k * v);
            return s / light.values().size();
        };
        double lo = 0.01, hi = 5.0;
        for (int it = 0; it < 40; ++it) {
            const double mid = 0.5 * (lo + hi);
            (meanFor(mid) < 0.46 ? lo : hi) = mid;
        }
        const double exposure = 0.5 * (lo + hi);
        std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
        for (size_t p = 0; p < light.values().size(); ++p) {
            const float v = static_cast<float>(1.0 - std::exp(-exposure * light.values()[p]));
            rgb[p * 3] = toByte(v * 0.97f);
            rgb[p * 3 + 1] = toByte(v);
            rgb[p * 3 + 2] = toByte(0.05f + v * 1.02f);
        }
        char name[32];
        std::snprintf(name, sizeof(name), "/cau_%03d.jpg", f + 1);
        ok &= writeJpeg(dir + name, size, size, rgb, 90);
    }
    return ok;
}

}  // namespace assetgen
