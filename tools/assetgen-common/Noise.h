// Deterministic random numbers and tileable noise for the generators (no platform rand()).
#pragma once

#include <cstdint>

namespace assetgen {

// SplitMix64: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next();
    double uniform();                     // [0, 1)
    double range(double lo, double hi);   // [lo, hi)
    double gaussian();                    // mean 0, deviation 1 (Box-Muller)

private:
    uint64_t state;
};

// Hash of integer lattice coordinates to [0, 1).
double hash01(int64_t x, int64_t y, int64_t z, uint64_t seed);

// Gradient noise in 2D that repeats every `period` units in x and y.
// Output roughly in [-1, 1].
double periodicNoise(double x, double y, int period, uint64_t seed);

// 3D gradient noise repeating every `period` in x, y and `periodZ` in z
// (z is used as a looping time axis).
double periodicNoise3(double x, double y, double z, int period, int periodZ, uint64_t seed);

// Sum of octaves of periodicNoise, each octave doubling the frequency and the period.
double periodicFbm(double x, double y, int period, int octaves, double gain, uint64_t seed);

}  // namespace assetgen
