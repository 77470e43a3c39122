// The flash rules on synthetic frames: strobes either side of three flashes a second, a slow
// fade, a flashing square below the area limit, a red strobe the general rule cannot see, and
// grain made per frame that passes at 30 fps and fails at 240.
#include "FlashAnalyzer.h"
#include "FlashReport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using flashcheck::FlashAnalyzer;
using flashcheck::FlashReport;
using flashcheck::Rule;
using Rgb = std::array<std::uint8_t, 3>;

constexpr int W = 96;
constexpr int H = 54;
constexpr int Fps = 60;

// Colour of pixel (x, y) in frame k.
using Painter = std::function<Rgb(int k, int x, int y)>;

FlashReport analyse(const Painter& paint, int seconds, int fps = Fps)
{
    FlashAnalyzer analyzer(W, H, fps);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(W) * H * 3);
    for (int k = 0; k < seconds * fps; ++k) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Rgb c = paint(k, x, y);
                std::copy(c.begin(), c.end(), frame.begin() + (static_cast<std::ptrdiff_t>(y) * W + x) * 3);
            }
        EXPECT_TRUE(analyzer.add(frame.data(), frame.size(), k * 1000 / fps));
    }
    return FlashReport::from(analyzer);
}

// A square wave between two colours at hz cycles a second (half the period each).
Painter strobe(double hz, Rgb on, Rgb off, int fps = Fps)
{
    return [=](int k, int, int) {
        const long long halfPeriods = static_cast<long long>(k * 2.0 * hz / fps);
        return halfPeriods % 2 == 0 ? off : on;
    };
}

const Rgb Black{0, 0, 0};
const Rgb White{255, 255, 255};
const Rgb Red{255, 0, 0};
// A grey as bright as the red above, so only the red rule sees the change between them.
const Rgb EqualGrey{128, 128, 128};

struct Case {
    const char* name;
    std::function<Painter()> painter;
    bool generalPasses;
    bool redPasses;
};

const Case Cases[] = {
    {"white_strobe_3hz", [] { return strobe(3.0, White, Black); }, true, true},
    {"white_strobe_4hz", [] { return strobe(4.0, White, Black); }, false, true},
    {"white_strobe_10hz", [] { return strobe(10.0, White, Black); }, false, true},
    // A fade from black to white and back every two seconds: one transition each way.
    {"slow_fade",
     [] {
         return Painter([](int k, int, int) {
             const int phase = k % (2 * Fps);
             const int level = phase < Fps ? phase * 255 / Fps : (2 * Fps - phase) * 255 / Fps;
             const auto v = static_cast<std::uint8_t>(level);
             return Rgb{v, v, v};
         });
     },
     true, true},
    // A 10 x 10 square strobing at 10 Hz holds 100 of the 96 x 54 pixels, under the area limit
    // of a quarter of a 32 x 18 field (144 pixels).
    {"small_square_10hz",
     [] {
         const Painter s = strobe(10.0, White, Black);
         return Painter([s](int k, int x, int y) { return x < 10 && y < 10 ? s(k, x, y) : Black; });
     },
     true, true},
    // The same square made 13 x 13 (169 pixels) is over it.
    {"larger_square_10hz",
     [] {
         const Painter s = strobe(10.0, White, Black);
         return Painter([s](int k, int x, int y) { return x < 13 && y < 13 ? s(k, x, y) : Black; });
     },
     false, true},
    // Spread over the frame, the same flashing pixels stay under a quarter of every field.
    {"spread_pixels_10hz",
     [] {
         const Painter s = strobe(10.0, White, Black);
         return Painter([s](int k, int x, int y) { return x % 4 == 0 && y % 4 == 0 ? s(k, x, y) : Black; });
     },
     true, true},
    {"red_strobe_4hz", [] { return strobe(4.0, Red, EqualGrey); }, true, false},
    {"red_strobe_3hz", [] { return strobe(3.0, Red, EqualGrey); }, true, true},
    // Light greys above 0.8 relative luminance are not a transition however often they change.
    {"bright_flicker_10hz", [] { return strobe(10.0, Rgb{255, 255, 255}, Rgb{235, 235, 235}); }, true, true},
};

class FlashRules : public ::testing::TestWithParam<Case> {};

TEST_P(FlashRules, VerdictPerRule)
{
    const Case& c = GetParam();
    const FlashReport report = analyse(c.painter(), 3);
    EXPECT_EQ(report.worst(Rule::General).passes, c.generalPasses) << report.summary();
    EXPECT_EQ(report.worst(Rule::Red).passes, c.redPasses) << report.summary();
    EXPECT_EQ(report.passes(), c.generalPasses && c.redPasses);
}

INSTANTIATE_TEST_SUITE_P(Synthetic, FlashRules, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FlashAnalyzer, CountsFlashesAndFindsTheWorstSecond)
{
    // Quiet for two seconds, then a 5 Hz full-frame strobe for one second, then quiet again.
    const Painter burst = [](int k, int x, int y) {
        return k >= 2 * Fps && k < 3 * Fps ? strobe(5.0, White, Black)(k, x, y) : Black;
    };
    const FlashReport report = analyse(burst, 5);
    const auto& worst = report.worst(Rule::General);
    EXPECT_FALSE(worst.passes);
    // The whole of the worst field flashes: 32 x 18 of the 96 x 54 frame.
    EXPECT_FLOAT_EQ(worst.area, 32.0f * 18.0f / (W * H));
    EXPECT_EQ(worst.flashes, 5); // ten transitions, the last back to black, within one second
    EXPECT_GE(worst.endMs, 2800);
    EXPECT_LE(worst.endMs, 4000);
    EXPECT_EQ(report.frames().size(), 5u * Fps);
    // Nothing counts before the burst or a second after it.
    EXPECT_EQ(report.frames()[Fps].area[0], 0.0f);
    EXPECT_EQ(report.frames().back().area[0], 0.0f);
}

TEST(FlashAnalyzer, LooksAtFramesAsTheyAreShown)
{
    // The same 4 Hz strobe fails at 30 fps too; the limit is a second, not a frame count.
    EXPECT_FALSE(analyse(strobe(4.0, White, Black, 30), 3, 30).passes());
    EXPECT_TRUE(analyse(strobe(3.0, White, Black, 30), 3, 30).passes());
}

// Grain drawn anew every frame, each pixel lit for one frame in every 30 at a place of its own:
// once a second at 30 fps, eight times at 240. A check run at a low rate alone cannot vouch for
// a flicker made per frame, since a faster display shows more of its flashes.
struct PerFrameCase {
    int fps;
    int side; // the flickering square, pixels
    bool passes;
};

class PerFrameFlicker : public ::testing::TestWithParam<PerFrameCase> {};

TEST_P(PerFrameFlicker, FlashesMoreOftenOnAFasterDisplay)
{
    const PerFrameCase c = GetParam();
    const Painter grain = [side = c.side](int k, int x, int y) {
        const int place = (x * 7 + y * 13) % 30;
        return x < side && y < side && (k + place) % 30 == 0 ? White : Black;
    };
    const FlashReport report = analyse(grain, 3, c.fps);
    EXPECT_EQ(report.passes(), c.passes) << report.summary();
}

INSTANTIATE_TEST_SUITE_P(Rates, PerFrameFlicker,
                         ::testing::Values(PerFrameCase{30, W, true}, PerFrameCase{60, W, true},
                                           PerFrameCase{120, W, false}, PerFrameCase{240, W, false},
                                           // Under the area limit it passes however fast it flashes.
                                           PerFrameCase{240, 10, true}),
                         [](const auto& param) {
                             return std::to_string(param.param.fps) + "fps_" + std::to_string(param.param.side) + "px";
                         });

TEST(FlashAnalyzer, RefusesFramesOfAnotherSize)
{
    FlashAnalyzer analyzer(W, H, Fps);
    std::vector<std::uint8_t> small(10 * 10 * 3);
    EXPECT_FALSE(analyzer.add(small.data(), small.size(), 0));
    EXPECT_FALSE(analyzer.add(nullptr, 0, 0));
    EXPECT_TRUE(analyzer.frames().empty());
}

TEST(FlashAnalyzer, TheFieldScalesWithTheFrame)
{
    const FlashAnalyzer hd(1280, 720, 60);
    EXPECT_EQ(hd.fieldWidth(), 426);
    EXPECT_EQ(hd.fieldHeight(), 240);
    EXPECT_NEAR(hd.areaLimit(), 0.25f * 426 * 240 / (1280.0f * 720.0f), 1e-6f);
    EXPECT_NEAR(hd.areaLimit(), 0.0277f, 0.0002f);
}

} // namespace
