// MersenneTwister against the standard library's MT19937, across state regenerations.
#include "core/math/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using demomath::MersenneTwister;

// 2000 draws outrun the 624 words of generator state three times, so the state is regenerated
// several times within each seed's run.
TEST(MersenneTwisterTest, MatchesStandardMt19937)
{
    const std::uint32_t seeds[] = {0u, 1u, 5489u, 123456789u, 0xFFFFFFFFu};
    for (std::uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        MersenneTwister mt;
        mt.seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(mt.next32(), reference()) << "draw " << i;
        }
    }
}

TEST(MersenneTwisterTest, UnseededUsesTheReferenceDefault)
{
    MersenneTwister mt;
    std::uint32_t last = 0;
    for (int i = 0; i < 10000; ++i) {
        last = mt.next32();
    }
    // The C++ standard gives this as the 10000th output of a default-constructed mt19937, whose
    // seed is 5489.
    EXPECT_EQ(last, 4123659995u);
}

TEST(MersenneTwisterTest, ReseedRestartsTheSequence)
{
    MersenneTwister mt;
    mt.seed(42);
    // 700 draws go past the first 624 words, so seeding again has to reset the read position as
    // well as the state.
    for (int i = 0; i < 700; ++i) {
        mt.next32();
    }
    mt.seed(42);
    std::mt19937 reference(42);
    EXPECT_EQ(mt.next32(), reference());
}

TEST(MersenneTwisterTest, DerivedDraws)
{
    MersenneTwister mt;
    std::mt19937 reference(2024);
    mt.seed(2024);
    // Both generators advance in step: each line takes one output, so reordering the checks breaks
    // them all.
    EXPECT_EQ(mt.next31(), reference() >> 1);
    EXPECT_DOUBLE_EQ(mt.nextReal(), reference() / 4294967296.0);
    EXPECT_DOUBLE_EQ(mt.nextRealClosedOpen(), reference() / 4294967296.0);
    EXPECT_DOUBLE_EQ(mt.nextRealOpen(), (reference() + 0.5) / 4294967296.0);
    // nextReal53 takes two outputs, 27 bits and then 26, joined as a * 2^26 + b and divided by
    // 2^53.
    const std::uint32_t a = reference() >> 5;
    const std::uint32_t b = reference() >> 6;
    EXPECT_DOUBLE_EQ(mt.nextReal53(), (a * 67108864.0 + b) / 9007199254740992.0);

    for (int i = 0; i < 10000; ++i) {
        const double open = mt.nextRealOpen();
        ASSERT_GT(open, 0.0);
        ASSERT_LT(open, 1.0);
        const double half = mt.nextReal53();
        ASSERT_GE(half, 0.0);
        ASSERT_LT(half, 1.0);
    }
}
