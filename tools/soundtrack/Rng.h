// Seeded pseudo-random generator for the synthesizer: every noise burst and detune is drawn
// from here, so a render is the same on every run.
#pragma once

#include <cstdint>

namespace soundtrack {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 1);

    std::uint64_t nextU64();
    // Uniform in [0, 1).
    float uniform();
    // Uniform in [-1, 1).
    float bipolar();

private:
    std::uint64_t state;
};

} // namespace soundtrack
