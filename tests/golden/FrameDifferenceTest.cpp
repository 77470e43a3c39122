// The golden comparison's thresholds against the changes it must catch and the noise it must
// let through, on a small synthetic frame: a dark picture with a line of "text" and a lit shape.
#include "FrameDifference.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using golden::FrameDifference;
using golden::Image;

constexpr int W = 640;
constexpr int H = 360;

// Text-like strokes at (x0, y0): a row of 3-pixel-wide letters, 14 pixels tall, 30 letters long.
void drawText(Image& image, int x0, int y0, std::uint8_t level)
{
    for (int letter = 0; letter < 30; ++letter)
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 3; ++x) {
                const int px = x0 + letter * 7 + x + (y % 5 == 0 ? 2 : 0);
                const int py = y0 + y;
                std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(py) * W + static_cast<std::size_t>(px)) * 3];
                p[0] = p[1] = p[2] = level;
            }
}

Image scene(const std::function<void(Image&)>& change = {})
{
    Image image;
    image.width = W;
    image.height = H;
    image.rgb.assign(static_cast<std::size_t>(W) * H * 3, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 3];
            p[0] = static_cast<std::uint8_t>(10 + y / 12);
            p[1] = static_cast<std::uint8_t>(12 + y / 10);
            p[2] = static_cast<std::uint8_t>(30 + y / 6);
            // The lit shape: a disc the script colours amber.
            const int dx = x - 420;
            const int dy = y - 200;
            if (dx * dx + dy * dy < 60 * 60) {
                p[0] = 230;
                p[1] = 150;
                p[2] = 40;
            }
        }
    drawText(image, 40, 40, 240);
    if (change)
        change(image);
    return image;
}

void tintDisc(Image& image, float red, float green)
{
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int dx = x - 420;
            const int dy = y - 200;
            if (dx * dx + dy * dy < 60 * 60) {
                std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 3];
                p[0] = static_cast<std::uint8_t>(p[0] * red);
                p[1] = static_cast<std::uint8_t>(p[1] * green);
            }
        }
}

struct Case {
    const char* name;
    std::function<void(Image&)> change;
    bool passes;
};

const Case Cases[] = {
    {"the_same_frame", {}, true},
    // A shade rounded the other way here and there, as another processor's renderer may.
    {"rounding_noise",
     [](Image& image) {
         std::mt19937 random(7);
         for (auto& v : image.rgb)
             if (random() % 100 == 0)
                 v = static_cast<std::uint8_t>(std::clamp(int{v} + (random() % 2 ? 1 : -1), 0, 255));
     },
     true},
    {"text_moved_two_pixels_down", [](Image& image) { drawText(image, 40, 40, 0); drawText(image, 40, 42, 240); },
     false},
    {"text_moved_two_pixels_right", [](Image& image) { drawText(image, 40, 40, 0); drawText(image, 42, 40, 240); },
     false},
    {"text_gone", [](Image& image) { drawText(image, 40, 40, 0); }, false},
    {"disc_ten_percent_less_green", [](Image& image) { tintDisc(image, 1.0f, 0.9f); }, false},
    {"disc_redder", [](Image& image) { tintDisc(image, 1.1f, 1.0f); }, false},
};

class GoldenThresholds : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenThresholds, CatchTheChangeButNotTheNoise)
{
    const Image expected = scene();
    const Image actual = scene(GetParam().change);
    const FrameDifference d = FrameDifference::measure(expected, actual);
    EXPECT_EQ(d.passes(), GetParam().passes) << d.describe();
}

INSTANTIATE_TEST_SUITE_P(Synthetic, GoldenThresholds, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FrameDifference, FramesOfAnotherSizeOrUnreadAreNotComparable)
{
    Image small;
    small.width = 4;
    small.height = 4;
    small.rgb.assign(48, 0);
    EXPECT_FALSE(FrameDifference::measure(scene(), small).passes());
    EXPECT_FALSE(FrameDifference::measure(Image{}, Image{}).passes());
}

TEST(FrameDifference, ShrinksByAveragingWholeBlocks)
{
    Image large;
    large.width = 7; // the seventh column is a partial block and left out
    large.height = 3;
    large.rgb.assign(7 * 3 * 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            large.rgb[(static_cast<std::size_t>(y) * 7 + static_cast<std::size_t>(x)) * 3] = 90; // red block
    large.rgb[(1 * 7 + 4) * 3 + 1] = 255; // one green pixel in the second block
    const Image small = FrameDifference::shrink(large, 3);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.at(0, 0)[0], 90);
    EXPECT_EQ(small.at(1, 0)[0], 0);
    EXPECT_EQ(small.at(1, 0)[1], 28); // 255 / 9, rounded
    EXPECT_EQ(FrameDifference::shrink(large, 0).width, 0);
    EXPECT_EQ(FrameDifference::shrink(large, 4).width, 0);
    // A frame three times larger with every pixel tripled is the same composition.
    const Image frame = scene();
    Image tripled;
    tripled.width = 3 * frame.width;
    tripled.height = 3 * frame.height;
    tripled.rgb.resize(static_cast<std::size_t>(tripled.width) * static_cast<std::size_t>(tripled.height) * 3);
    for (int y = 0; y < tripled.height; ++y)
        for (int x = 0; x < tripled.width; ++x)
            std::copy_n(frame.at(x / 3, y / 3), 3,
                        tripled.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * tripled.width + x) * 3);
    EXPECT_TRUE(FrameDifference::measure(frame, FrameDifference::shrink(tripled, 3)).passes());
}

TEST(FrameDifference, WritesTheThreePicturesSideBySide)
{
    const Image expected = scene();
    const Image actual = scene([](Image& image) { tintDisc(image, 1.0f, 0.5f); });
    const auto path = std::filesystem::current_path() / "side" / "by-side.png";
    ASSERT_TRUE(FrameDifference::writeSideBySide(expected, actual, path));
    const Image picture = capturetest::readPng(path);
    ASSERT_EQ(picture.width, 3 * W);
    ASSERT_EQ(picture.height, H);
    // Left the reference's amber disc, middle the changed one, right their difference.
    EXPECT_EQ(picture.at(420, 200)[1], 150);
    EXPECT_EQ(picture.at(W + 420, 200)[1], 75);
    EXPECT_EQ(picture.at(2 * W + 420, 200)[1], 255);
    EXPECT_EQ(picture.at(2 * W + 10, 10)[1], 0);
}

} // namespace
