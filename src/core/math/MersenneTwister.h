// MersenneTwister: the standard MT19937 generator, kept for effects that want a long-period
// source independent of the shared demomath::rand() sequence.
#pragma once

#include <cstdint>

namespace demomath {

class MersenneTwister {
public:
    MersenneTwister() = default;

    void seed(std::uint32_t s);
    // Drawing before seed() uses the reference default seed 5489.
    std::uint32_t next32();
    std::uint32_t next31() { return next32() >> 1; }
    // [0, 1)
    double nextReal();
    // Same as nextReal(); kept as the half-open entry point by name.
    double nextRealClosedOpen() { return nextReal(); }
    // (0, 1)
    double nextRealOpen();
    // [0, 1) with 53-bit resolution from two draws.
    double nextReal53();

private:
    static constexpr int stateSize = 624;

    void regenerate();

    std::uint32_t state_[stateSize] = {};
    int left_ = 0;
    int next_ = 0;
    bool seeded_ = false;
};

} // namespace demomath
