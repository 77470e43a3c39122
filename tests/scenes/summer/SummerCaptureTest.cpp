// Summer captured by the capture program from the real data set under Xvfb, checked by pixel
// statistics at a few moments: the first poem lines at the top left with no sun yet, copper
// rain specks in the open sky, the sun ring around the middle of the frame with a dark inside
// and the fifth line to its left, and black at the cut to the next scene.
#include "tools/capture/CaptureRun.h"
#include "tools/capture/CapturedImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace capturetest;

const fs::path RealData = fs::path(SOURCE_ROOT) / "data";
constexpr int Width = 1280;
constexpr int Height = 720;

using Frame = CapturedImage;

// A rectangle of the frame in pixels, y from the top.
struct Box {
    int x0, y0, x1, y1;
};

struct Stats {
    double mean = 0.0;      // luminance 0..255
    double light = 0.0;     // share of pixels brighter than 150 with little colour (text)
    double warm = 0.0;      // share of bright pixels clearly red-orange (sun, rain)
    double warmX = 0.0;     // mean place of the warm pixels, 0..1 across the frame
    double warmY = 0.0;
};

std::ostream& operator<<(std::ostream& out, const Stats& s)
{
    return out << "(mean " << s.mean << ", light " << s.light << ", warm " << s.warm << " at " << s.warmX << ","
               << s.warmY << ")";
}

Stats measure(const Frame& frame, const Box& box)
{
    Stats s;
    std::size_t count = 0;
    std::size_t light = 0;
    std::size_t warm = 0;
    double sum = 0.0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const std::uint8_t* p = frame.at(x, y);
            const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            sum += l;
            ++count;
            if (l > 150.0 && p[0] - p[2] < 60)
                ++light;
            if (p[0] > 90 && p[0] > p[2] + 50) {
                ++warm;
                s.warmX += static_cast<double>(x) / frame.width;
                s.warmY += static_cast<double>(y) / frame.height;
            }
        }
    if (count == 0)
        return s;
    s.mean = sum / static_cast<double>(count);
    s.light = static_cast<double>(light) / static_cast<double>(count);
    s.warm = static_cast<double>(warm) / static_cast<double>(count);
    if (warm > 0) {
        s.warmX /= static_cast<double>(warm);
        s.warmY /= static_cast<double>(warm);
    }
    return s;
}

class SummerCapture : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(fs::exists(RealData / "script.txt"));
        fs::create_directory_symlink(RealData, dir_.path() / "data");
    }

    // Runs the capture and reads the one frame at `at` seconds.
    Frame shot(const std::string& from, const std::string& at, const std::string& fps)
    {
        const RunResult result = capture(
            {"--cold", "--from", from, "--at", at, "--fps", fps, "--size", "1280x720", "--frames", "out"}, dir_.path());
        EXPECT_EQ(result.status, 0) << result.err;
        char name[32];
        std::snprintf(name, sizeof name, "at_%06dms.png", msOf(at));
        Frame frame = readPng(dir_.path() / "out" / name);
        EXPECT_EQ(frame.width, Width) << name;
        EXPECT_EQ(frame.height, Height) << name;
        return frame;
    }

    static int msOf(const std::string& seconds) { return static_cast<int>(std::stod(seconds) * 1000.0 + 0.5); }

private:
    ScratchDir dir_;
};

TEST_F(SummerCapture, TheFirstLinesShowAtTheTopLeftBeforeTheSun)
{
    const Frame frame = shot("19", "22", "10");
    ASSERT_EQ(frame.width, Width);
    const Stats text = measure(frame, {50, 30, 900, 210});
    const Stats sky = measure(frame, {50, 230, 1230, 420});
    EXPECT_GT(text.light, 0.05) << "no poem lines at the top left " << text;
    EXPECT_LT(sky.light, 0.01) << sky;
    // No sun yet: nothing warm and bright around the middle.
    const Stats middle = measure(frame, {400, 150, 880, 500});
    EXPECT_LT(middle.warm, 0.005) << middle;
}

TEST_F(SummerCapture, RainFallsThroughTheOpenSky)
{
    const Frame frame = shot("15", "30", "4");
    ASSERT_EQ(frame.width, Width);
    // Right of the lines and above the ground: only rain and grain there.
    const Stats sky = measure(frame, {980, 10, 1270, 330});
    EXPECT_GT(sky.warm, 0.0005) << "no rain specks " << sky;
    EXPECT_LT(sky.warm, 0.2) << "the sky is a wash, not rain " << sky;
    EXPECT_LT(sky.mean, 40.0) << sky;
}

TEST_F(SummerCapture, TheSunRingsTheMiddleWithTheFifthLineBesideIt)
{
    const Frame frame = shot("43", "45", "10");
    ASSERT_EQ(frame.width, Width);
    const Stats whole = measure(frame, {0, 0, Width, Height});
    EXPECT_GT(whole.warm, 0.02) << "no sun " << whole;
    EXPECT_NEAR(whole.warmX, 0.5, 0.12) << whole;
    EXPECT_NEAR(whole.warmY, 0.45, 0.15) << whole;
    // A ring: its middle is darker than its rim.
    const Stats inside = measure(frame, {560, 250, 680, 330});
    const Stats rim = measure(frame, {380, 120, 900, 200});
    EXPECT_LT(2.0 * inside.mean, rim.mean) << inside << rim;
    // The fifth line, still fading in, left of the ring; far right at that height nothing is
    // as light.
    const Stats line = measure(frame, {50, 330, 380, 420});
    const Stats right = measure(frame, {1000, 330, 1270, 420});
    EXPECT_GT(line.light, 0.005) << "no fifth line left of the sun " << line;
    EXPECT_GT(line.light, 3.0 * right.light) << line << right;
}

TEST_F(SummerCapture, TheSceneEndsInBlack)
{
    const Frame frame = shot("73.5", "74.95", "10");
    ASSERT_EQ(frame.width, Width);
    const Stats whole = measure(frame, {0, 0, Width, Height});
    EXPECT_LT(whole.mean, 3.0) << whole;
    EXPECT_LT(whole.light, 0.001) << whole;
}

} // namespace
