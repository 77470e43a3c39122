// The golden frames and the flash check of the whole demo, read from the run that the
// golden.render test made (tests/golden/render-frames.sh): every key frame against its
// reference, and the flash report's verdict; the opening's flash check at a fast display's rate
// (golden.fastflash, render-fast-flash.sh); and the moments golden.sizes rendered at two window
// sizes (render-sizes.sh) against each other.
#include "FlashReport.h"
#include "FrameDifference.h"
#include "KeyFrames.h"
#include "SizeFrames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace golden;

const fs::path References = fs::path(SOURCE_ROOT) / "tests" / "golden";
const fs::path RunDir = fs::path(BINARY_ROOT) / "golden";

// Read once, on first use, and shared by the tests. The suite below takes its parameters from this
// list, so the file is read before any test body runs. A file that cannot be opened gives the
// defaults: no frames and a single piece starting at "0".
const KeyFrameList& keyFrames()
{
    static const KeyFrameList list = KeyFrameList::read((References / "keyframes.txt").string());
    return list;
}

class GoldenFrame : public ::testing::TestWithParam<KeyFrame> {};

// Runs once for each key frame. The reference and the rendered frame share a file name, built from
// the moment in milliseconds, and differ only in their directory.
TEST_P(GoldenFrame, MatchesItsReference)
{
    const KeyFrame& key = GetParam();
    const fs::path expectedPath = References / key.fileName();
    const fs::path actualPath = RunDir / "frames" / key.fileName();
    // Both files are checked before they are read, so an absent one is reported by its path and
    // not as a frame that cannot be compared.
    ASSERT_TRUE(fs::exists(expectedPath)) << "no reference " << expectedPath
                                          << "; render the references with scripts/accept-frames.sh";
    ASSERT_TRUE(fs::exists(actualPath)) << "the golden run left no frame " << actualPath;
    const Image expected = capturetest::readPng(expectedPath);
    const Image actual = capturetest::readPng(actualPath);
    const FrameDifference difference = FrameDifference::measure(expected, actual);
    // Printed for passing frames too, so the log shows how close each one came to its limits.
    std::printf("golden %s (%s): %s\n", key.fileName().c_str(), key.what.c_str(), difference.describe().c_str());
    if (!difference.passes()) {
        const fs::path picture = RunDir / "failures" / key.fileName();
        // The picture is made only for a failing frame, and a failed write changes the message
        // without hiding the mismatch.
        const bool written = FrameDifference::writeSideBySide(expected, actual, picture);
        ADD_FAILURE() << "frame at " << key.ms / 1000.0 << " s (" << key.what << ") differs from its reference: "
                      << difference.describe() << "\n  expected | actual | difference x4: "
                      << (written ? picture.string() : "(could not be written)") << "\n  expected: " << expectedPath
                      << "\n  actual:   " << actualPath;
    }
}

// The moment serves as the test's name, and GoogleTest needs unique names within a suite, so two
// lines of the list must not give the same millisecond.
INSTANTIATE_TEST_SUITE_P(Demo, GoldenFrame, ::testing::ValuesIn(keyFrames().frames),
                         [](const auto& param) { return "at_" + std::to_string(param.param.ms) + "ms"; });

const SizeFrameList& sizeFrames()
{
    static const SizeFrameList list = SizeFrameList::read((References / "sizes.txt").string());
    return list;
}

class SameComposition : public ::testing::TestWithParam<SizeFrame> {};

// The large frame is shrunk to the small one's size and measured against it with the looser
// SameComposition limits.
TEST_P(SameComposition, AtBothSizes)
{
    const SizeFrameList& list = sizeFrames();
    const KeyFrame& key = GetParam().frame;
    const fs::path smallPath = RunDir / "sizes" / list.small / key.fileName();
    const fs::path largePath = RunDir / "sizes" / list.large / key.fileName();
    const Image small = capturetest::readPng(smallPath);
    const Image large = capturetest::readPng(largePath);
    ASSERT_GT(small.width, 0) << "the size run left no frame " << smallPath;
    ASSERT_GT(large.width, 0) << "the size run left no frame " << largePath;
    // The width checks above keep this from dividing by zero. A large frame narrower than the
    // small one fails here as well, since 320 % 640 is 320, so the factor is at least 1.
    ASSERT_EQ(large.width % small.width, 0) << list.large << " is not a whole multiple of " << list.small;
    const int factor = large.width / small.width;
    // With both sides an exact multiple, shrink() drops no partial block and its result has the
    // small frame's size, which measure() needs to compare them at all.
    ASSERT_EQ(large.height, small.height * factor) << list.large << " and " << list.small << " differ in shape";
    const Image shrunk = FrameDifference::shrink(large, factor);
    const FrameDifference difference = FrameDifference::measure(small, shrunk);
    const auto limits = FrameDifference::SameComposition;
    // The limits are passed on so that the text quotes the ones applied here; the share of changed
    // pixels is still counted from MaxPercentile.
    std::printf("composition %s (%s) at %s and %s: %s\n", key.fileName().c_str(), key.what.c_str(), list.small.c_str(),
                list.large.c_str(), difference.describe(limits).c_str());
    if (!difference.passes(limits)) {
        const fs::path picture = RunDir / "failures" / ("sizes_" + key.fileName());
        const bool written = FrameDifference::writeSideBySide(small, shrunk, picture);
        ADD_FAILURE() << "at " << key.ms / 1000.0 << " s (" << key.what << ") the " << list.large
                      << " frame scaled down does not show what the " << list.small
                      << " frame shows: " << difference.describe(limits) << "\n  " << list.small << " | " << list.large
                      << " scaled down | difference x4: " << (written ? picture.string() : "(could not be written)");
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, SameComposition, ::testing::ValuesIn(sizeFrames().frames),
                         [](const auto& param) { return "at_" + std::to_string(param.param.frame.ms) + "ms"; });

// The pieces' counts joined: one report over the whole run, each frame counted once.
std::optional<flashcheck::FlashReport> wholeRunReport(std::string& error)
{
    std::vector<flashcheck::FlashReport> parts;
    for (const std::string& start : keyFrames().pieceStarts) {
        // The start goes into the file name just as keyframes.txt spells it: "12.5" looks for
        // flash-report-part-12.5.txt. That is why the starts are kept as text.
        auto part = flashcheck::FlashReport::read((RunDir / ("flash-report-part-" + start + ".txt")).string(), error);
        // One unreadable piece gives up the whole report, as a join without it would leave a gap
        // in the run.
        if (!part)
            return std::nullopt;
        parts.push_back(std::move(*part));
    }
    return flashcheck::FlashReport::join(parts);
}

TEST(FlashCheck, TheWholeRunPasses)
{
    std::string error;
    const auto report = wholeRunReport(error);
    ASSERT_TRUE(report) << error;
    std::printf("%s", report->summary().c_str());
    EXPECT_TRUE(report->passes()) << report->summary();
    // Every frame of the run was counted, from the start to the last key frame.
    ASSERT_FALSE(keyFrames().frames.empty());
    // This is the last line of the list, so the list has to be in time order for it to be the
    // latest moment. The 64-bit type also keeps the product with the rate below from overflowing
    // an int.
    const long long lastMs = keyFrames().frames.back().ms;
    EXPECT_EQ(report->fps(), keyFrames().fps);
    // A last key frame at 7500 ms and 60 frames a second asks for at least 450 counted frames; the
    // run may go on longer.
    EXPECT_GE(static_cast<long long>(report->frames().size()), lastMs * keyFrames().fps / 1000);
    // No second between two pieces went uncounted.
    const int frameMs = 1000 / keyFrames().fps + 1;
    // Whole milliseconds make the steps uneven: at 60 frames a second they are 16 or 17, and 1000
    // / 60 + 1 allows 17. A skipped frame makes a step of about 33 and fails.
    for (std::size_t i = 1; i < report->frames().size(); ++i)
        ASSERT_LE(report->frames()[i].timeMs - report->frames()[i - 1].timeMs, frameMs)
            << "no frame counted between " << report->frames()[i - 1].timeMs << " and " << report->frames()[i].timeMs
            << " ms";
}

// The opening at a fast display's rate, with a margin: its flicker is the demo's most frequent,
// and a change that brought it near the limit would fail on some display first.
TEST(FlashCheck, TheOpeningPassesAtAFastDisplaysRate)
{
    const KeyFrameList& list = keyFrames();
    // The rate stays 0 when the list has no such line, and the report's file name is built from
    // it.
    ASSERT_GT(list.fastFlashFps, 0) << "keyframes.txt has no fastflash line";
    std::string error;
    const auto report = flashcheck::FlashReport::read(
        (RunDir / ("flash-report-" + std::to_string(list.fastFlashFps) + ".txt")).string(), error);
    ASSERT_TRUE(report) << error;
    std::printf("%s", report->summary().c_str());
    EXPECT_TRUE(report->passes()) << report->summary();
    EXPECT_EQ(report->fps(), list.fastFlashFps);
    // The length of this run is fixed by the list, so the count must match exactly: 144 frames a
    // second for 10 seconds would be 1440.
    EXPECT_EQ(static_cast<long long>(report->frames().size()),
              static_cast<long long>(list.fastFlashFps) * list.fastFlashSeconds);
    constexpr float Margin = 0.8f;
    // Stricter than passes() alone: with an area limit of 0.25, the worst area of either rule
    // could reach only 0.2.
    for (const flashcheck::Rule rule : {flashcheck::Rule::General, flashcheck::Rule::Red})
        EXPECT_LE(report->worst(rule).area, Margin * report->areaLimit()) << report->summary();
}

} // namespace
