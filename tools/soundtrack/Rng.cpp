// SplitMix64: tiny, fast, and identical on every platform.
#include "Rng.h"

namespace soundtrack {

Rng::Rng(std::uint64_t seed) : state(seed) {}

std::uint64_t Rng::nextU64() {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform() {
    // 24 random bits map exactly onto the float mantissa.
    return static_cast<float>(nextU64() >> 40) * (1.0f / 16777216.0f);
}

float Rng::bipolar() { return uniform() * 2.0f - 1.0f; }

} // namespace soundtrack
