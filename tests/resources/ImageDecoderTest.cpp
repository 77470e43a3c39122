// Decoding through TurboJPEG and libpng: row order, channel values, the alpha of JPEGs, and the
// failure line for files that are broken, hostile, beyond the size limit or not files at all.
#include "resources/ImageDecoder.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace democore;

namespace {

const std::string graphics = std::string(FIXTURE_DIR) + "/graphics/";
const std::string hostile = std::string(FIXTURE_DIR) + "/hostile/";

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

// A lowered pixel limit (the fuzz harness's) refuses larger pictures from their header; it never
// raises the limit above MaxImagePixels.
TEST(ImageDecoderTest, LoweredPixelLimitRefusesLargerPictures)
{
    struct Case {
        const char* file;
        std::optional<Image> (*decode)(const std::uint8_t*, std::size_t, std::int64_t);
        std::int64_t maxPixels;
        bool decoded;
    };
    const Case cases[] = {
        {"rows.png", &decodePng, 12, true},           {"rows.png", &decodePng, 11, false},
        {"photo.jpg", &decodeJpeg, 16 * 16, true},    {"photo.jpg", &decodeJpeg, 16 * 16 - 1, false},
        {"rows.png", &decodePng, MaxImagePixels * 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " with at most " << c.maxPixels << " pixels");
        std::ifstream in(graphics + c.file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(c.decode(bytes.data(), bytes.size(), c.maxPixels).has_value(), c.decoded);
    }
}

namespace {

struct RefusedImage {
    const char* name;
    std::string path;
    bool jpeg;
};

void PrintTo(const RefusedImage& image, std::ostream* out)
{
    *out << image.name;
}

class ImageDecoderRefusal : public testing::TestWithParam<RefusedImage> {};

} // namespace

// Each is refused with the one failure line, quickly and without asking for the claimed memory.
TEST_P(ImageDecoderRefusal, LogsTheFailureLineAndAnswersNothing)
{
    const RefusedImage& file = GetParam();
    std::filesystem::create_directory("folder.png"); // in the test's scratch folder
    LogCapture log;
    EXPECT_FALSE(file.jpeg ? loadImageRGB(file.path) : loadImageRGBA(file.path));
    EXPECT_EQ(log.messages(), std::vector<std::string>{"loading image " + file.path + " failed!"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImageDecoderRefusal,
    testing::Values(RefusedImage{"broken_png", graphics + "broken.png", false},
                    RefusedImage{"missing_png", graphics + "missing.png", false},
                    RefusedImage{"six_byte_jpeg_that_never_ends", hostile + "six.jpg", true},
                    RefusedImage{"jpeg_claiming_32784x64527", hostile + "huge.jpg", true},
                    RefusedImage{"png_claiming_100000x100000", hostile + "huge.png", false},
                    RefusedImage{"png_one_pixel_wider_than_the_limit", hostile + "wide.png", false},
                    RefusedImage{"jpeg_read_as_png", graphics + "photo.jpg", false},
                    RefusedImage{"folder_named_like_a_picture", "folder.png", false}),
    [](const testing::TestParamInfo<RefusedImage>& param) { return std::string(param.param.name); });

