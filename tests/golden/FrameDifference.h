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

    bool comparable = false; // both frames read and of one size
    double mean = 0.0;
    int percentile = 0;      // of Percentile
    double changedShare = 0.0; // pixels differing by more than MaxPercentile

    static FrameDifference measure(const Image& expected, const Image& actual);
    bool passes() const { return comparable && mean <= MaxMean && percentile <= MaxPercentile; }
    std::string describe() const;

    // Expected | actual | difference (four times brighter) in one PNG; false when not written.
    static bool writeSideBySide(const Image& expected, const Image& actual, const std::filesystem::path& path);
};

} // namespace golden
