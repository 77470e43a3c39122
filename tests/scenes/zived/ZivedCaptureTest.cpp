// Zived frames made by the capture program on the demo data under Xvfb, told apart by their
// pixel statistics: white-hot flower heads over the ground in a flower part, many thin lit
// stalks and no heads in a grass part, and plain black on a cut.
#include "tools/capture/CaptureRun.h"
#include "tools/capture/CapturedImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace capturetest;

struct Stats {
    float mean = 0.0f;
    float lit = 0.0f;     // share of pixels with luminance above 40
    float hot = 0.0f;     // share above 200
    float centreX = 0.0f; // mean place of the lit pixels, 0..1
    float spreadY = 0.0f; // height holding the middle 90 % of the lit pixels, 0..1
    float red = 0.0f;
    float blue = 0.0f;
};

Stats measure(const fs::path& path)
{
    Stats stats;
    const CapturedImage image = readPng(path);
    if (image.rgb.empty())
        return stats;
    const std::vector<std::uint8_t>& rgb = image.rgb;
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t count = rgb.size() / 3;
    double sum = 0.0, red = 0.0, blue = 0.0, x = 0.0;
    std::size_t hot = 0;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &rgb[i * 3];
        const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += l;
        red += p[0];
        blue += p[2];
        if (l > 200.0)
            ++hot;
        if (l > 40.0) {
            rows.push_back(i / width);
            x += static_cast<double>(i % width) / static_cast<double>(width);
        }
    }
    stats.mean = static_cast<float>(sum / static_cast<double>(count));
    stats.red = static_cast<float>(red / static_cast<double>(count));
    stats.blue = static_cast<float>(blue / static_cast<double>(count));
    stats.hot = static_cast<float>(hot) / static_cast<float>(count);
    stats.lit = static_cast<float>(rows.size()) / static_cast<float>(count);
    if (!rows.empty()) {
        stats.centreX = static_cast<float>(x / static_cast<double>(rows.size()));
        // Rows are collected top to bottom, so they are already sorted.
        const std::size_t low = rows[rows.size() / 20];
        const std::size_t high = rows[rows.size() - 1 - rows.size() / 20];
        stats.spreadY = static_cast<float>(high - low) / static_cast<float>(image.height);
    }
    return stats;
}

class ZivedCapture : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        fs::create_directory_symlink(fs::path(SOURCE_ROOT) / "data", dir.path() / "data");
    }

    // Frames at the given seconds, after running from `from` at 10 frames/s (the feedback and
    // the wind need a second of frames before a moment looks as it does in play).
    void capture(const std::string& from, const std::string& at)
    {
        const RunResult run =
            capturetest::capture({"--cold", "--from", from, "--at", at, "--fps", "10", "--size", "320x180", "--frames", "out"},
                                 dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
    }

    fs::path frame(const char* name) const { return dir.path() / "out" / name; }

    ScratchDir dir;
};

TEST_F(ZivedCapture, FlowerPartShowsGlowingHeadsInTheMiddle)
{
    capture("84", "85");
    const Stats flowers = measure(frame("at_085000ms.png"));
    EXPECT_GT(flowers.hot, 0.005f) << "no white-hot flower heads (mean " << flowers.mean << ")";
    EXPECT_GT(flowers.lit, 0.03f);
    EXPECT_GT(flowers.centreX, 0.3f);
    EXPECT_LT(flowers.centreX, 0.7f);
    // Lavender and blue flowers over a blue grid, never a warm frame.
    EXPECT_GE(flowers.blue, flowers.red);
    EXPECT_LT(flowers.mean, 80.0f) << "the feedback has burnt the frame out";
}

TEST_F(ZivedCapture, GrassPartShowsManyThinStalksAndACutIsBlack)
{
    capture("97", "98,106");
    const Stats grass = measure(frame("at_098000ms.png"));
    EXPECT_GT(grass.lit, 0.08f) << "too few lit stalks (mean " << grass.mean << ")";
    EXPECT_LT(grass.hot, 0.005f) << "flower heads in the grass part";
    EXPECT_GT(grass.spreadY, 0.35f) << "stalks stand tall across the frame";
    EXPECT_LT(grass.mean, 80.0f);

    const Stats cut = measure(frame("at_106000ms.png"));
    EXPECT_LT(cut.mean, 0.5f) << "the cut into the caustics is not a dip to black";
}

} // namespace
