// Deterministic random numbers and tileable gradient noise.
#include "Noise.h"

#include <cmath>

namespace assetgen {

namespace {

uint64_t mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Runs from 0 to 1 with first and second derivatives 0 at both ends, so neighbouring cells join
// without creases; fade(0.5) is 0.5.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// The % operator keeps the sign of v, so n is added before the second %: v = -1 with n = 4 gives
// -1 + 4 = 3. n must be positive.
int64_t wrapIndex(int64_t v, int64_t n) { return ((v % n) + n) % n; }

// Unit gradient for a lattice point in 2D.
void gradient2(int64_t x, int64_t y, uint64_t seed, double& gx, double& gy) {
    const double a = hash01(x, y, 0, seed) * 6.283185307179586;
    gx = std::cos(a);
    gy = std::sin(a);
}

void gradient3(int64_t x, int64_t y, int64_t z, uint64_t seed, double& gx, double& gy, double& gz) {
    // Uniform direction on the sphere from two hashes.
    const double u = hash01(x, y, z, seed) * 2.0 - 1.0;
    const double a = hash01(x, y, z, seed ^ 0x9e3779b97f4a7c15ULL) * 6.283185307179586;
    const double s = std::sqrt(1.0 - u * u);
    gx = s * std::cos(a);
    gy = s * std::sin(a);
    gz = u;
}

}  // namespace

uint64_t Rng::next() {
    state += 0x9e3779b97f4a7c15ULL;
    return mix64(state);
}

// The top 53 bits fill a double's precision and are scaled by 2^-53, so the largest result is 1 -
// 2^-53.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

double Rng::gaussian() {
    double u1 = uniform();
    // uniform() can return 0, whose logarithm is minus infinity.
    if (u1 < 1e-300) u1 = 1e-300;
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

double hash01(int64_t x, int64_t y, int64_t z, uint64_t seed) {
    uint64_t h = mix64(seed ^ 0x2545f4914f6cdd1dULL);
    h = mix64(h ^ static_cast<uint64_t>(x));
    h = mix64(h ^ static_cast<uint64_t>(y) * 0x9e3779b97f4a7c15ULL);
    h = mix64(h ^ static_cast<uint64_t>(z) * 0xc2b2ae3d27d4eb4fULL);
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

double periodicNoise(double x, double y, int period, uint64_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    const double tx = x - fx, ty = y - fy;
    double corner[4];
    for (int c = 0; c < 4; ++c) {
        const int dx = c & 1, dy = c >> 1;
        double gx, gy;
        gradient2(wrapIndex(ix + dx, period), wrapIndex(iy + dy, period), seed, gx, gy);
        corner[c] = gx * (tx - dx) + gy * (ty - dy);
    }
    const double u = fade(tx), v = fade(ty);
    const double a = corner[0] + (corner[1] - corner[0]) * u;
    const double b = corner[2] + (corner[3] - corner[2]) * u;
    // With unit gradients the blend peaks at sqrt(2)/2 in the cell centre; the factor brings that
    // to 1.
    return (a + (b - a) * v) * 1.41421356;
}

double periodicNoise3(double x, double y, double z, int period, int periodZ, uint64_t seed) {
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy), iz = static_cast<int64_t>(fz);
    const double tx = x - fx, ty = y - fy, tz = z - fz;
    double corner[8];
    for (int c = 0; c < 8; ++c) {
        const int dx = c & 1, dy = (c >> 1) & 1, dz = c >> 2;
        double gx, gy, gz;
        gradient3(wrapIndex(ix + dx, period), wrapIndex(iy + dy, period), wrapIndex(iz + dz, periodZ), seed, gx,
                  gy, gz);
        corner[c] = gx * (tx - dx) + gy * (ty - dy) + gz * (tz - dz);
    }
    const double u = fade(tx), v = fade(ty), w = fade(tz);
    auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    const double x00 = lerp(corner[0], corner[1], u), x10 = lerp(corner[2], corner[3], u);
    const double x01 = lerp(corner[4], corner[5], u), x11 = lerp(corner[6], corner[7], u);
    // Blends along x, then y, then z. The cell centre can reach sqrt(3)/2 * 1.5, about 1.3, so
    // callers cannot count on [-1, 1].
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w) * 1.5;
}

double periodicFbm(double x, double y, int period, int octaves, double gain, uint64_t seed) {
    double sum = 0.0, amp = 1.0, norm = 0.0;
    double f = 1.0;
    int p = period;
    for (int o = 0; o < octaves; ++o) {
        // With period 4, octave 1 sees x + 4 as 2x + 8 and wraps at 8, so the sum still repeats
        // every 4. The seed offset gives each octave its own gradients.
        sum += amp * periodicNoise(x * f, y * f, p, seed + static_cast<uint64_t>(o) * 1013);
        norm += amp;
        amp *= gain;
        f *= 2.0;
        p *= 2;
    }
    // Dividing by the summed amplitudes (1.75 for gain 0.5 and 3 octaves) keeps the range of a
    // single octave. octaves must be at least 1, or norm stays 0.
    return sum / norm;
}

}  // namespace assetgen
