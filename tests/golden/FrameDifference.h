// FrameDifference: how far a rendered frame is from its reference: the mean difference over all
// channels and a high percentile of the per-pixel difference (the largest of its channels), both
// on the 0-255 scale; and the picture of the two frames with their difference beside them.
#pragma once

#include "tools/capture/CapturedImage.h"

#include <filesystem>
#include <string>

namespace golden {

using Image = capturetest::CapturedImage;

struct FrameDifference {
    // Reference and rendering count as the same frame within these. The software renderer gives
    // the same bytes run after run (and with other vector widths), so they only leave room for a
    // shade rounded the other way here and there; a line moved by a pixel or two, another camera,
    // or one script colour changed by a few percent in a faint trail all go past them.
    static constexpr double MaxMean = 0.05;
    static constexpr double Percentile = 0.999;
    static constexpr int MaxPercentile = 4;

    struct Limits {
        double mean;
        int percentile;
    };
    static constexpr Limits SameFrame{MaxMean, MaxPercentile};
    // A frame rendered three times larger and scaled down against the smaller one: letters and
    // lines land on other pixel edges and the noise grains differ, so single pixels may differ a
    // lot; a line moved, a trail gone or text at another size moves the mean and the percentile.
    static constexpr Limits SameComposition{1.0, 64};

    bool comparable = false; // both frames read and of one size
    double mean = 0.0;
    int percentile = 0;      // of Percentile
    double changedShare = 0.0; // pixels differing by more than MaxPercentile

    static FrameDifference measure(const Image& expected, const Image& actual);
    bool passes(Limits limits = SameFrame) const
    {
        return comparable && mean <= limits.mean && percentile <= limits.percentile;
    }
    std::string describe(Limits limits = SameFrame) const;

    // The image made factor times smaller, each pixel the mean of the factor x factor block it
    // covers (a partial block at the right or bottom edge is left out); empty for a factor < 1.
    static Image shrink(const Image& image, int factor);

    // Expected | actual | difference (four times brighter) in one PNG; false when not written.
    static bool writeSideBySide(const Image& expected, const Image& actual, const std::filesystem::path& path);
};

} // namespace golden
