// MT19937: seeding, regeneration of the 624-word state, and tempering.
#include "core/math/MersenneTwister.h"

namespace demomath {

namespace {
constexpr int shiftOffset = 397;
constexpr std::uint32_t matrixA = 0x9908b0dfu;
constexpr std::uint32_t upperMask = 0x80000000u;
constexpr std::uint32_t lowerMask = 0x7fffffffu;
constexpr std::uint32_t defaultSeed = 5489u;
constexpr double twoToMinus32 = 1.0 / 4294967296.0;
constexpr double twoToMinus53 = 1.0 / 9007199254740992.0;

std::uint32_t twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far)
{
    // The twist joins the top bit of one word to the low 31 bits of its neighbour.
    const std::uint32_t y = (upper & upperMask) | (lower & lowerMask);
    return far ^ (y >> 1) ^ ((y & 1u) ? matrixA : 0u);
}
} // namespace

void MersenneTwister::seed(std::uint32_t s)
{
    state_[0] = s;
    for (int i = 1; i < stateSize; ++i) {
        const std::uint32_t prev = state_[i - 1];
        state_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
    }
    // No words count as left, so the next draw regenerates first and the raw seed words are never
    // handed out.
    left_ = 0;
    next_ = 0;
    seeded_ = true;
}

void MersenneTwister::regenerate()
{
    // Works in place and must run upward: at i = 227 the far index (227 + 397) % 624 is 0, a word
    // this pass has already replaced.
    for (int i = 0; i < stateSize; ++i) {
        state_[i] = twist(state_[i], state_[(i + 1) % stateSize], state_[(i + shiftOffset) % stateSize]);
    }
    left_ = stateSize;
    next_ = 0;
}

std::uint32_t MersenneTwister::next32()
{
    if (!seeded_) {
        seed(defaultSeed);
    }
    if (left_ <= 0) {
        regenerate();
    }
    --left_;
    std::uint32_t y = state_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

double MersenneTwister::nextReal()
{
    return static_cast<double>(next32()) * twoToMinus32;
}

double MersenneTwister::nextRealOpen()
{
    // The half step keeps both ends out: draw 0 gives 0.5 / 2^32, and the largest draw stays half
    // a step below 1.
    return (static_cast<double>(next32()) + 0.5) * twoToMinus32;
}

double MersenneTwister::nextReal53()
{
    // 27 high bits from the first draw and 26 from the second make a 53-bit integer, which a
    // double holds exactly. Separate statements fix the order of the draws.
    const std::uint32_t a = next32() >> 5;
    const std::uint32_t b = next32() >> 6;
    return (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) * twoToMinus53;
}

} // namespace demomath
