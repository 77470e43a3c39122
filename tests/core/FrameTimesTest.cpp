/*
 * Records frame durations with add(), as milliseconds plus a demo time, and checks the two
 * readings made from them. summary() covers the kept frames and feeds format(), while lastSecond()
 * covers only the newest stretch and feeds formatRecent(). The inputs are chosen so that ranks,
 * ties, the window and the frame limit can be worked out by hand.
 */
#include "core/FrameTimes.h"

#include <gtest/gtest.h>

using democore::FrameTimes;

TEST(FrameTimes, SummaryReadsMedianPercentilesTheSlowAndTheTenLongest)
{
    FrameTimes times;
    // 100 frames: 90 of 16 ms, then 10 long ones of 20..38 ms, at demo times 0, 10, 20, ...
    for (int i = 0; i < 100; ++i)
        times.add(i < 90 ? 16.0 : 20.0 + 2.0 * (i - 90), i * 10);
    const FrameTimes::Summary s = times.summary();
    EXPECT_EQ(s.frames, 100u);
    // Sorted, ranks 1 to 90 are 16 ms, so the median is 16. Rank 95 is the fifth long frame, 20 +
    // 2·4 = 28, and rank 99 the ninth, 20 + 2·8 = 36.
    EXPECT_DOUBLE_EQ(s.median, 16.0);
    EXPECT_DOUBLE_EQ(s.p95, 28.0); // nearest rank: the 95th of 100
    EXPECT_DOUBLE_EQ(s.p99, 36.0);
    EXPECT_DOUBLE_EQ(s.longest, 38.0);
    // The limit is 1.5 · 16 = 24 ms and the comparison is strict: the frame of exactly 24 ms is
    // not counted.
    EXPECT_EQ(s.slow, 7u) << "longer than 24 ms: 26, 28, ... 36, 38";
    ASSERT_EQ(s.longestFrames.size(), 10u);
    EXPECT_EQ(s.longestFrames.front().demoTimeMs, 990);
    EXPECT_EQ(s.longestFrames.back().demoTimeMs, 900);

    const std::string text = FrameTimes::format(s, "frame");
    for (const char* line : {"frames: 100\n", "median: 16.00 ms\n", "95th percentile: 28.00 ms\n",
                             "99th percentile: 36.00 ms\n", "longest: 38.00 ms\n", "longer than 1.5 x median: 7\n",
                             "  990 ms: 38.00 ms\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST(FrameTimes, EqualFramesListEarliestFirstAndFewFramesListThemAll)
{
    FrameTimes times;
    for (int i = 0; i < 3; ++i)
        times.add(16.0, i);
    const auto s = times.summary();
    ASSERT_EQ(s.longestFrames.size(), 3u);
    // With equal durations the demo time decides the order, so the list does not depend on how the
    // sort treats ties.
    EXPECT_EQ(s.longestFrames[0].demoTimeMs, 0);
    EXPECT_EQ(s.longestFrames[2].demoTimeMs, 2);
    EXPECT_EQ(s.slow, 0u);

    const auto empty = FrameTimes().summary();
    EXPECT_EQ(empty.frames, 0u);
    EXPECT_TRUE(empty.longestFrames.empty());
}

TEST(FrameTimes, LastSecondIsTheTrailingSecondOfFrameTime)
{
    FrameTimes times;
    times.add(500.0, 0); // long ago
    // These frames last 61 · 16 + 40 = 1016 ms, enough to fill the second on their own. The 500 ms
    // frame would become the worst if the window reached back to it.
    for (int i = 0; i < 62; ++i)
        times.add(i == 30 ? 40.0 : 16.0, 1000 + i);
    FrameTimes::Recent r = times.lastSecond();
    EXPECT_DOUBLE_EQ(r.median, 16.0);
    EXPECT_DOUBLE_EQ(r.worst, 40.0);
    EXPECT_EQ(FrameTimes::formatRecent(r), "last second: median 16.0 ms, worst 40.0 ms");

    // One frame longer than a second is the whole last second.
    times.add(1500.0, 5000);
    r = times.lastSecond();
    EXPECT_EQ(r.frames, 1u);
    EXPECT_DOUBLE_EQ(r.worst, 1500.0);
}

TEST(FrameTimes, FramesBeyondTheLimitAreCountedNotKept)
{
    FrameTimes times;
    for (std::size_t i = 0; i < FrameTimes::MaxFrames + 3; ++i)
        times.add(1.0, 0);
    EXPECT_EQ(times.size(), FrameTimes::MaxFrames);
    const auto s = times.summary();
    EXPECT_EQ(s.dropped, 3u);
    EXPECT_NE(FrameTimes::format(s, "render").find("frames not kept (beyond 2000000): 3\n"), std::string::npos);
}
