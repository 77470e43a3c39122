// Decoding through DevIL: row order, channel values, the alpha of JPEGs and the failure line.
#include "resources/ImageDecoder.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

const std::string graphics = std::string(FIXTURE_DIR) + "/graphics/";

std::array<int, 4> pixel(const Image& image, int x, int y)
{
    const auto at = static_cast<std::size_t>((y * image.width + x) * 4);
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

} // namespace

TEST(ImageDecoderTest, PngKeepsTopRowFirstAndAlphaUnchanged)
{
    const auto image = loadImageRGBA(graphics + "rows.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 3);
    ASSERT_EQ(image->pixels.size(), 4u * 3u * 4u);
    // The fixture's top row is red, the rest blue; its top-right pixel is half transparent.
    EXPECT_EQ(pixel(*image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*image, 3, 0), (std::array<int, 4>{255, 0, 0, 128}));
    EXPECT_EQ(pixel(*image, 0, 2), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(ImageDecoderTest, JpegGetsOpaqueAlphaAndTopRowFirst)
{
    const auto image = loadImageRGB(graphics + "photo.jpg");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 16);
    ASSERT_EQ(image->height, 16);
    // White top half, black bottom half; JPEG is lossy, so compare loosely.
    const auto top = pixel(*image, 8, 1);
    const auto bottom = pixel(*image, 8, 14);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(top[static_cast<std::size_t>(c)], 230);
        EXPECT_LT(bottom[static_cast<std::size_t>(c)], 25);
    }
    for (int i = 3; i < static_cast<int>(image->pixels.size()); i += 4)
        ASSERT_EQ(image->pixels[static_cast<std::size_t>(i)], 255);
}

TEST(ImageDecoderTest, UndecodableFilesLogAndAnswerNothing)
{
    for (const std::string name : {"broken.png", "missing.png"}) {
        LogCapture log;
        const std::string path = graphics + name;
        EXPECT_FALSE(loadImageRGBA(path));
        EXPECT_EQ(log.messages(), std::vector<std::string>{"loading image " + path + " failed!"});
    }
}
