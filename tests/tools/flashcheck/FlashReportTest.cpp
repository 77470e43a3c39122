// The flash report as a file: written and read back the same, and damaged files refused with a
// reason instead of read into a wrong picture.
#include "FlashReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using flashcheck::FlashReport;
using flashcheck::Rule;

// Puts flash reports through their text form: a fixture is read, written and read again,
// hand-written parts are parsed and joined, and a table of broken texts is parsed in the
// expectation of a refusal. Reading and parsing give an empty result on failure and leave the
// reason in the error string handed to them. A test that goes on to use a report therefore checks
// the result first. The tests share constants only, so they can run in any order.
const std::string Fixture = std::string(FIXTURE_DIR) + "/short-report.txt";

TEST(FlashReport, ReadsWhatItWrites)
{
    std::string error;
    const auto report = FlashReport::read(Fixture, error);
    // An assertion, not an expectation, because the lines below dereference the result and must
    // not run when it is empty.
    ASSERT_TRUE(report) << error;
    EXPECT_FALSE(report->passes());
    EXPECT_EQ(report->width(), 64);
    EXPECT_EQ(report->fps(), 30);
    ASSERT_EQ(report->frames().size(), 3u);
    EXPECT_EQ(report->frames()[2].timeMs, 1000);
    EXPECT_FLOAT_EQ(report->frames()[2].area[0], 0.25f);
    EXPECT_EQ(report->worst(Rule::General).flashes, 5);
    EXPECT_TRUE(report->worst(Rule::Red).passes);

    const auto copy = std::filesystem::current_path() / "copy.txt";
    ASSERT_TRUE(report->write(copy.string(), error)) << error;
    const auto again = FlashReport::read(copy.string(), error);
    ASSERT_TRUE(again) << error;
    // Comparing the text forms checks every value the writer puts out and needs no equality
    // operator on reports.
    EXPECT_EQ(again->text(), report->text());
    // The frame at 1000 ms with an area of 0.25 appears as the second that ends there, with the
    // area turned into a percentage.
    EXPECT_NE(report->summary().find("worst second 0.000-1.000 s: 25.00 % of the frame"), std::string::npos)
        << report->summary();
}

// Stretches of one run, counted apart, joined: each frame once, the worst second found again.
TEST(FlashReport, PartsOfOneRunJoinIntoOne)
{
    // Every part carries the same header, which claims a pass with zero worst values whatever its
    // frames say. The joined verdict can then only come out right if it is worked out from the
    // frames. The limit is a quarter of the field over the frame: 0.25 * 21 * 12 / (64 * 36) =
    // 0.027344.
    auto part = [](const std::string& frames) {
        std::string error;
        const auto report = FlashReport::parse("sorrelvane-flash-report 1\nsize 64x36\nfps 30\nfield 21x12\n"
                                               "limit 0.027344\ngeneral pass 0 0 0\nred pass 0 0 0\nverdict pass\n" +
                                                   frames,
                                               error);
        // ASSERT_TRUE returns void and so cannot be used in a lambda that returns a report. On a
        // failed parse the empty report lets the test run on to its size check.
        EXPECT_TRUE(report) << error;
        return report.value_or(FlashReport{});
    };
    const FlashReport late = part("frame 1000 0.250000 0.000000 5 0\nframe 1033 0.010000 0.000000 4 0\n");
    const FlashReport early = part("frame 0 0 0 0 0\nframe 33 0 0.020000 0 2\nframe 1000 0.250000 0 5 0\n");
    // The later part goes in first, so the join has to order frames by time. The frame at 1000 ms
    // is in both parts: 2 + 3 frames less the shared one leaves 4, at 0, 33, 1000 and 1033 ms.
    const FlashReport whole = FlashReport::join({late, early});
    ASSERT_EQ(whole.frames().size(), 4u);
    EXPECT_EQ(whole.frames()[0].timeMs, 0);
    EXPECT_EQ(whole.frames()[3].timeMs, 1033);
    EXPECT_FALSE(whole.passes());
    EXPECT_EQ(whole.worst(Rule::General).endMs, 1000);
    EXPECT_EQ(whole.worst(Rule::General).flashes, 5);
    EXPECT_TRUE(whole.worst(Rule::Red).passes);
    // The largest red area, from the frame at 33 ms, is reported even though 0.02 is below the
    // limit of 0.027344 and the rule passes.
    EXPECT_FLOAT_EQ(whole.worst(Rule::Red).area, 0.02f);
    EXPECT_EQ(whole.fps(), 30);
    EXPECT_TRUE(FlashReport::join({}).frames().empty());
}

// The text is a std::string so that rows can be built by appending to Header; the reason is a
// fragment to be found in the message, not the whole of it.
struct Damaged {
    const char* name;
    std::string text;
    const char* reason;
};

// Must stay above the table, whose rows copy it while they are initialised: globals of one source
// file are set up in the order they are defined.
const std::string Header = "sorrelvane-flash-report 1\nsize 64x36\nfps 30\nfield 21x12\nlimit 0.027\n";

// Several rows have a bad line and also lack a verdict. They expect the reason for the bad line,
// so that has to be reported before the check for completeness.
const Damaged DamagedReports[] = {
    {"empty", "", "empty"},
    {"other_file", "P6 64 36 255\n", "not a flash report of version 1"},
    {"later_version", "sorrelvane-flash-report 2\n", "not a flash report of version 1"},
    {"no_verdict", Header, "ends before its size, frame rate, field, limit, rules and verdict"},
    // Found by the fuzzer: without its field and rules a report said "fail" and read as passing.
    {"verdict_without_rules", "sorrelvane-flash-report 1\nsize 64x36\nfps 30\nverdict fail\nframe 0 0 0 0 0\n",
     "ends before its size, frame rate, field, limit, rules and verdict"},
    {"verdict_against_rules", Header + "general pass 0 0 0\nred pass 0 0 0\nverdict fail\n",
     "the verdict disagrees with the rules' verdicts"},
    {"odd_verdict", Header + "verdict maybe\n", "a verdict of pass or fail expected"},
    {"huge_size", "sorrelvane-flash-report 1\nsize 99999x36\n", "a size of 1x1 to 8192x8192"},
    {"zero_fps", "sorrelvane-flash-report 1\nfps 0\n", "a frame rate of 4 to 1000"},
    {"nan_area", Header + "frame 0 nan 0 0 0\n", "two areas and two flash counts"},
    {"area_past_one", Header + "frame 0 1.5 0 0 0\n", "two areas and two flash counts"},
    {"negative_flashes", Header + "frame 0 0 0 -1 0\n", "two areas and two flash counts"},
    {"cut_frame", Header + "frame 0 0.1\n", "two areas and two flash counts"},
    {"unknown_key", Header + "colour red\n", "unknown key colour"},
};

class DamagedReport : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedReport, IsRefusedWithItsReason)
{
    std::string error;
    EXPECT_FALSE(FlashReport::parse(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedReport, ::testing::ValuesIn(DamagedReports),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FlashReport, AMissingFileOrAFolderIsRefused)
{
    std::string error;
    EXPECT_FALSE(FlashReport::read("no-such-report.txt", error));
    EXPECT_NE(error.find("cannot read the flash report"), std::string::npos);
    // On Linux a file stream can open a folder and fail only when it is read, so a reader that
    // checks the opening alone would let this through.
    EXPECT_FALSE(FlashReport::read(FIXTURE_DIR, error));
}

} // namespace
