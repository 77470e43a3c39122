// The renewal clock: at any frame rate a second holds about 30 renewals at most, so a faster
// display sees a held picture change no more often; at 30 fps and below every frame renews, as the
// golden frames were made.
#include "scenes/kit/RenewalClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

using democore::RenewalClock;

namespace {

struct RateCase {
    int fps;
};

class RenewalClockRates : public testing::TestWithParam<RateCase> {};

// Frames at the capture's times, round(k * 1000 / fps) ms, as a display at that rate shows them;
// every second counts, not only whole ones, as the flash rules count them.
TEST_P(RenewalClockRates, RenewsAtMostThirtyTimesASecond)
{
    const RateCase c = GetParam();
    RenewalClock hold;
    std::deque<int> lastSecond;
    std::size_t most = 0;
    long long frames = 0;
    long long renewals = 0;
    for (long long k = 0;; ++k) {
        const int ms = static_cast<int>(std::llround(static_cast<double>(k) * 1000.0 / c.fps));
        if (ms >= 199000)
            break;
        ++frames;
        if (!hold.renew(ms))
            continue;
        ++renewals;
        lastSecond.push_back(ms);
        while (lastSecond.front() <= ms - 1000)
            lastSecond.pop_front();
        most = std::max(most, lastSecond.size());
    }
    // Thirty slots a second; where a frame comes late into one slot and early into the slot a
    // second later, that second holds one renewal more.
    const auto rate = static_cast<std::size_t>(RenewalClock::RatePerSecond);
    EXPECT_LE(most, rate + 1);
    EXPECT_GE(most, std::min(rate, static_cast<std::size_t>(c.fps)));
    // Up to 30 fps no frame holds the last one's flicker.
    if (c.fps <= RenewalClock::RatePerSecond) {
        EXPECT_EQ(renewals, frames);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, RenewalClockRates,
                         testing::Values(RateCase{10}, RateCase{24}, RateCase{30}, RateCase{60}, RateCase{120},
                                         RateCase{144}, RateCase{165}, RateCase{240}, RateCase{1000}),
                         [](const auto& param) { return std::to_string(param.param.fps) + "fps"; });

TEST(RenewalClock, HoldsWhileTimeStandsAndRenewsAfterAJumpOrAReset)
{
    RenewalClock hold;
    EXPECT_TRUE(hold.renew(5000));
    // A paused clock shows the same picture however many frames it draws.
    EXPECT_FALSE(hold.renew(5000));
    EXPECT_FALSE(hold.renew(5000));
    // A jump back lands in another slot.
    EXPECT_TRUE(hold.renew(1000));
    hold.reset();
    EXPECT_TRUE(hold.renew(1000));
    // Slot edges: 16 ms still rounds into slot 0, 17 ms into slot 1.
    EXPECT_EQ(RenewalClock::slot(0), 0);
    EXPECT_EQ(RenewalClock::slot(16), 0);
    EXPECT_EQ(RenewalClock::slot(17), 1);
    EXPECT_EQ(RenewalClock::slot(-17), -1);
}

} // namespace
