// Timed text lines without GL: visibility and alpha at the ends of the ranges, overlapping
// ranges, drift fixed when a line is added (so a backwards seek shows it again in the same
// place), and setFont clearing the lines.
#include "scenes/TimedText.h"

#include "core/math/MathUtils.h"

#include <gtest/gtest.h>

using namespace democore;
using demomath::Color3;
using demomath::Range;

namespace {

const Color3 White(1.0f, 1.0f, 1.0f);

// Sets just the text, position and the two ranges; scale, colour and drift keep their defaults, so
// alpha and progress in the tests below follow from the ranges alone.
TimedTextLine lineWith(Range fadeIn, Range fadeOut)
{
    TimedTextLine line;
    line.text = "kesä";
    line.x = 50.0f;
    line.y = 30.0f;
    line.fadeIn = fadeIn;
    line.fadeOut = fadeOut;
    return line;
}

TEST(TimedTextPlace, InvisibleOutsideItsWindowAndRampedInside)
{
    const TimedTextLine line = lineWith(Range(17000, 22000), Range(22000, 24000));
    EXPECT_FALSE(TimedText::place(line, 16999.0f).visible);
    EXPECT_FALSE(TimedText::place(line, 24001.0f).visible);

    // At the first instant the line counts as visible though its alpha is still 0: visible means
    // inside the window, not that something can be seen.
    const auto start = TimedText::place(line, 17000.0f);
    EXPECT_TRUE(start.visible);
    EXPECT_EQ(start.alpha, 0.0f);
    EXPECT_EQ(start.progress, 0.0f);

    // 2500 into a fade-in that lasts 5000 gives 0.5.
    EXPECT_FLOAT_EQ(TimedText::place(line, 19500.0f).alpha, 0.5f);
    // The fade-in ends where the fade-out begins, so both factors are 1 here and the line is at
    // full alpha for this one moment.
    EXPECT_EQ(TimedText::place(line, 22000.0f).alpha, 1.0f); // fadeIn.maximum

    // Linear fall between fadeOut.minimum and fadeOut.maximum.
    EXPECT_FLOAT_EQ(TimedText::place(line, 22500.0f).alpha, 0.75f);
    EXPECT_FLOAT_EQ(TimedText::place(line, 23000.0f).alpha, 0.5f);
    EXPECT_FLOAT_EQ(TimedText::place(line, 23500.0f).alpha, 0.25f);

    const auto end = TimedText::place(line, 24000.0f);
    EXPECT_TRUE(end.visible); // the window is closed at both ends
    EXPECT_EQ(end.alpha, 0.0f);
    // Progress runs over the whole window, from fadeIn.minimum to fadeOut.maximum, not over either
    // fade alone.
    EXPECT_EQ(end.progress, 1.0f);
}

TEST(TimedTextPlace, OverlappingRangesMultiply)
{
    // The fade-out begins while the fade-in is still halfway: the peak stays below 1.
    const TimedTextLine line = lineWith(Range(1000, 3000), Range(2000, 4000));
    // The product is highest at 2500, where both factors are 0.75 and alpha is 0.5625. The scan
    // goes a little past both ends, so it also crosses times when the line is hidden.
    float peak = 0.0f;
    for (int t = 900; t <= 4100; t += 10)
        peak = std::max(peak, TimedText::place(line, static_cast<float>(t)).alpha);
    EXPECT_LT(peak, 1.0f);
    // At 2500: 0.75 * (1 - 0.25).
    EXPECT_FLOAT_EQ(TimedText::place(line, 2500.0f).alpha, 0.75f * 0.75f);
    // The fade-out is only starting here and still contributes 1, which leaves the fade-in's 0.5.
    EXPECT_FLOAT_EQ(TimedText::place(line, 2000.0f).alpha, 0.5f);
}

TEST(TimedTextLines, AddLineStoresTheValuesAndDrawsTheDriftInOrder)
{
    TimedText text;
    text.setFont("debugfont");
    // The expected drift is drawn first, then the same seed is set again so that addLine makes the
    // same two draws. This holds only while addLine draws x before y and nothing else draws in
    // between.
    demomath::srand(99);
    const float dx = demomath::randRange(-10.0f, 10.0f);
    const float dy = demomath::randRange(-5.0f, 5.0f);
    demomath::srand(99);
    text.addLine("Valo", 50.0f, 30.0f, 1.6f, White, Range(17000, 22000), Range(22000, 24000), true);
    text.addLine("ilman", 50.0f, 126.0f, 1.6f, Color3(0.5f, 0.5f, 0.5f), Range(1, 2), Range(3, 4), false);
    ASSERT_EQ(text.lines().size(), 2u);
    const TimedTextLine& first = text.lines()[0];
    EXPECT_EQ(first.text, "Valo");
    EXPECT_EQ(first.x, 50.0f);
    EXPECT_EQ(first.y, 30.0f);
    EXPECT_EQ(first.scale, 1.6f);
    EXPECT_EQ(first.fadeIn.minimum, 17000.0f);
    EXPECT_EQ(first.fadeOut.maximum, 24000.0f);
    EXPECT_EQ(first.progress, 0.0f);
    EXPECT_EQ(first.driftX, dx);
    EXPECT_EQ(first.driftY, dy);
    // The lower end of each drift range can occur, the upper end cannot.
    EXPECT_GE(first.driftX, -10.0f);
    EXPECT_LT(first.driftX, 10.0f);
    EXPECT_GE(first.driftY, -5.0f);
    EXPECT_LT(first.driftY, 5.0f);
    // Without the drift flag the offsets stay exactly 0, so the line keeps its place for its whole
    // window.
    EXPECT_EQ(text.lines()[1].driftX, 0.0f);
    EXPECT_EQ(text.lines()[1].driftY, 0.0f);
    EXPECT_EQ(text.lines()[1].color.g, 0.5f);
}

TEST(TimedTextLines, DriftIsKeptAcrossABackwardsSeek)
{
    TimedText text;
    text.setFont("debugfont");
    // The later check that x has moved needs a drift that is not zero; a fixed seed gives the same
    // drift on each run.
    demomath::srand(5);
    text.addLine("Sade", 50.0f, 400.0f, 1.6f, White, Range(42000, 47000), Range(47000, 49000), true);
    const TimedTextLine& line = text.lines()[0];
    // place takes the line and a time and keeps nothing between calls, so the order of the times
    // asked for cannot matter.
    const auto first = TimedText::place(line, 45000.0f);
    const auto later = TimedText::place(line, 48000.0f);
    // Seeking back to 45000 (drawing again there) lands on the same place and alpha.
    const auto again = TimedText::place(line, 45000.0f);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    EXPECT_EQ(again.alpha, first.alpha);
    EXPECT_NE(later.x, first.x);
    // The window is 42000 to 49000, and 45000 lies 3000 into those 7000, so 3/7 of the drift has
    // been added to the starting x.
    EXPECT_FLOAT_EQ(first.x, 50.0f + line.driftX * (3000.0f / 7000.0f));
    EXPECT_FLOAT_EQ(first.y, 400.0f + line.driftY * (3000.0f / 7000.0f));
    // Over the whole window the line drifts by exactly its drift.
    EXPECT_FLOAT_EQ(TimedText::place(line, 49000.0f).x, 50.0f + line.driftX);
}

// Because setFont empties the list, a caller has to choose the font before adding lines.
TEST(TimedTextLines, SetFontTwiceLeavesOnlyTheLinesAddedAfterTheSecondCall)
{
    TimedText text;
    text.setFont("debugfont");
    text.addLine("one", 0, 0, 1, White, Range(0, 1), Range(1, 2), false);
    text.addLine("two", 0, 0, 1, White, Range(0, 1), Range(1, 2), false);
    text.setFont("script");
    EXPECT_TRUE(text.lines().empty());
    EXPECT_EQ(text.fontName(), "script");
    text.addLine("three", 0, 0, 1, White, Range(0, 1), Range(1, 2), false);
    ASSERT_EQ(text.lines().size(), 1u);
    EXPECT_EQ(text.lines()[0].text, "three");
}

TEST(TimedTextLines, UpdateChangesNothing)
{
    TimedText text;
    text.setFont("debugfont");
    text.addLine("one", 1, 2, 1, White, Range(0, 1), Range(1, 2), true);
    // This is a copy, not a reference; a reference would follow the change and the comparison
    // would always hold.
    const TimedTextLine before = text.lines()[0];
    text.update();
    EXPECT_EQ(text.lines()[0].progress, before.progress);
    EXPECT_EQ(text.lines()[0].driftX, before.driftX);
}

} // namespace
