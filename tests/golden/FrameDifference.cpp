/*
 * Compares two RGB frames byte by byte and gives the result as numbers, a line of text or a
 * picture. measure() fills a FrameDifference, and describe() reads it back; the comparable flag
 * decides whether the other fields mean anything. shrink() brings a larger frame down so that
 * measure() can meet equal sizes, while writeSideBySide() takes the two frames directly and copes
 * with unequal ones. No state is kept between calls.
 */
#include "FrameDifference.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace golden {

FrameDifference FrameDifference::measure(const Image& expected, const Image& actual)
{
    FrameDifference d;
    if (expected.rgb.empty() || expected.width != actual.width || expected.height != actual.height ||
        expected.rgb.size() != actual.rgb.size())
        return d;
    d.comparable = true;
    const std::size_t pixels = expected.rgb.size() / 3;
    // One bucket for each possible difference, 0 to 255, so the percentile is found by counting up
    // instead of sorting the pixels.
    std::array<std::size_t, 256> histogram{};
    unsigned long long sum = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int diff = std::abs(int{expected.rgb[p * 3 + c]} - int{actual.rgb[p * 3 + c]});
            sum += static_cast<unsigned long long>(diff);
            most = std::max(most, diff);
        }
        ++histogram[static_cast<std::size_t>(most)];
    }
    d.mean = static_cast<double>(sum) / static_cast<double>(pixels * 3);
    // The rank is a zero-based position in sorted order. For 640 x 360 = 230400 pixels it is
    // 230169, so up to 230 pixels may differ wildly without raising the percentile.
    const auto rank = static_cast<std::size_t>(Percentile * static_cast<double>(pixels));
    std::size_t seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[static_cast<std::size_t>(v)];
        if (seen > rank) {
            d.percentile = v;
            break;
        }
    }
    std::size_t changed = 0;
    // Counts from a difference of 5 upwards, whichever limits the caller later passes to
    // describe() or passes().
    for (int v = MaxPercentile + 1; v < 256; ++v)
        changed += histogram[static_cast<std::size_t>(v)];
    d.changedShare = static_cast<double>(changed) / static_cast<double>(pixels);
    return d;
}

std::string FrameDifference::describe(Limits limits) const
{
    if (!comparable)
        return "not comparable (missing, unreadable or of another size)";
    char text[200];
    std::snprintf(text, sizeof text, "mean %.3f (at most %.2f), 99.9th percentile %d (at most %d), %.3f %% of pixels off by more than %d",
                  mean, limits.mean, percentile, limits.percentile, changedShare * 100.0, MaxPercentile);
    return text;
}

Image FrameDifference::shrink(const Image& image, int factor)
{
    Image small;
    if (factor < 1 || image.width < factor || image.height < factor)
        return small;
    small.width = image.width / factor;
    small.height = image.height / factor;
    small.rgb.assign(static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height) * 3, 0);
    const int area = factor * factor;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += image.at(x * factor + dx, y * factor + dy)[c];
                // Adding half the area rounds to nearest: a sum of 5 over 9 pixels gives (5 + 4) /
                // 9 = 1, where plain division would give 0.
                small.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(small.width) + static_cast<std::size_t>(x)) * 3 +
                          static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + area / 2) / area);
            }
    return small;
}

bool FrameDifference::writeSideBySide(const Image& expected, const Image& actual, const std::filesystem::path& path)
{
    const int w = std::max(expected.width, actual.width);
    const int h = std::max(expected.height, actual.height);
    if (w <= 0 || h <= 0)
        return false;
    // Three panels of w pixels at three bytes each; for w = 640 a row takes 5760 bytes.
    const std::size_t stride = static_cast<std::size_t>(w) * 3 * 3;
    std::vector<std::uint8_t> out(stride * static_cast<std::size_t>(h), 0);
    const auto put = [&](int panel, int x, int y, const std::uint8_t* rgb) {
        std::copy(rgb, rgb + 3, out.begin() + static_cast<std::ptrdiff_t>(y * stride + (panel * w + x) * 3));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inE = x < expected.width && y < expected.height;
            const bool inA = x < actual.width && y < actual.height;
            if (inE)
                put(0, x, y, expected.at(x, y));
            if (inA)
                put(1, x, y, actual.at(x, y));
            // Where only one frame has a pixel there is nothing to subtract, so the difference
            // panel stays black there.
            if (inE && inA) {
                std::uint8_t diff[3];
                // The cap keeps the byte from wrapping: a difference of 63 becomes 252, and 64 or
                // more becomes 255.
                for (int c = 0; c < 3; ++c)
                    diff[c] = static_cast<std::uint8_t>(
                        std::min(255, 4 * std::abs(int{expected.at(x, y)[c]} - int{actual.at(x, y)[c]})));
                put(2, x, y, diff);
            }
        }
    std::error_code ec;
    // The error code keeps a failure here from throwing; a directory that is still absent then
    // shows as a failed PNG write.
    std::filesystem::create_directories(path.parent_path(), ec);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(3 * w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, out.data(), static_cast<png_int_32>(stride), nullptr) != 0;
}

} // namespace golden
