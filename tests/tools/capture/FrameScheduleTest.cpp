// The capture's frame plan: the grid a range keeps from, the frames a request of single moments
// runs on to, and which caught-up frames are drawn.
#include "FrameSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using capture::FrameSchedule;

long long tenthOfASecond(int ms) { return ms / 100; }

TEST(FrameSchedule, ARangeKeepsFromItsStartOnTheGridOfTheWholeRun)
{
    const auto frames = FrameSchedule::range(0, 150, 300, 20);
    ASSERT_EQ(frames.size(), 6u); // 0, 50, ... 250
    EXPECT_FALSE(frames[2].keep);
    EXPECT_EQ(frames[2].index, -1);
    EXPECT_TRUE(frames[3].keep);
    EXPECT_EQ(frames[3].timeMs, 150);
    EXPECT_EQ(frames[3].index, 0);
    EXPECT_EQ(frames[5].index, 2);
    // Cold: the grid starts at the range.
    const auto cold = FrameSchedule::range(140, 140, 300, 20);
    EXPECT_EQ(cold.front().timeMs, 140);
    EXPECT_TRUE(cold.front().keep);
}

TEST(FrameSchedule, MomentsRunOnToTheEndOfTheCount)
{
    const auto frames = FrameSchedule::at(0, 10, {250}, 500);
    std::vector<int> times;
    for (const auto& f : frames)
        times.push_back(f.timeMs);
    EXPECT_EQ(times, (std::vector<int>{0, 100, 200, 250, 300, 400}));
    EXPECT_FALSE(frames[3].regular);
    EXPECT_TRUE(frames[3].keep);
    EXPECT_FALSE(frames.back().keep);
    // Without an end the run stops at the last moment.
    EXPECT_EQ(FrameSchedule::at(0, 10, {200}).back().timeMs, 200);
}

TEST(FrameSchedule, OnlyKeptFramesTheirSlotAndTheStretchFromTheStartAreDrawn)
{
    auto frames = FrameSchedule::range(0, 1000, 1200, 40); // 25 ms apart
    FrameSchedule::drawOnly(frames, 600, &tenthOfASecond);
    for (const auto& f : frames) {
        // The slot of 600 begins there; the kept frames draw from 1000 on anyway.
        const bool expected = f.timeMs >= 600;
        EXPECT_EQ(f.drawn, expected) << f.timeMs;
    }
    auto moments = FrameSchedule::at(0, 40, {1050});
    FrameSchedule::drawOnly(moments, 5000, &tenthOfASecond);
    for (const auto& f : moments)
        EXPECT_EQ(f.drawn, f.timeMs >= 1000) << f.timeMs; // 1000 and 1025 share 1050's slot
}

} // namespace
