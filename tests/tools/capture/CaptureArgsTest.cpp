// The capture program's answers to unusable requests: a clear message, a non-zero status and
// nothing written. None of these cases gets as far as opening a window.
#include "CaptureRun.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace capturetest;

// Runs the capture program as a child process with requests it must turn down, and checks its exit
// status, its stderr and that no output appeared. A table row holds a case's name, arguments and
// expected message; the parameterised test builds a fresh folder for each row, so cases cannot
// affect one another. Two separate tests cover a folder without data and the help text, the one
// request here that succeeds.
struct BadRequest {
    const char* name;
    std::vector<std::string> args;
    // Searched for as a substring of stderr, so a row may give just a part: fps_too_high stops
    // before the range that fps_too_low spells out.
    std::string message;
};

// ctest lists cases by this name instead of a byte dump.
[[maybe_unused]] void PrintTo(const BadRequest& c, std::ostream* os)
{
    *os << c.name;
}

// Every case runs in a folder holding a minimal data/script.txt, a file "taken", a folder
// "clip.mp4" and a folder "notdata" with its own script.txt.
const BadRequest BadRequests[] = {
    {"no_output", {}, "--frames DIR or --video FILE"},
    {"frames_and_video", {"--frames", "out", "--video", "out.mp4"}, "--frames and --video cannot be combined"},
    {"unknown_option", {"--speed", "2", "--frames", "out"}, "unknown option --speed"},
    {"stray_argument", {"--frames", "out", "7.5"}, "unexpected argument \"7.5\""},
    {"missing_value", {"--frames", "out", "--fps"}, "--fps needs a value"},
    {"empty_value", {"--frames="}, "--frames needs a value"},
    {"twice", {"--fps", "30", "--fps=25", "--frames", "out"}, "--fps given twice"},
    {"timeline_value", {"--timeline=yes", "--frames", "out"}, "--timeline takes no value"},
    {"timeline_twice", {"--timeline", "--timeline", "--frames", "out"}, "--timeline given twice"},
    {"fps_text", {"--fps", "fast", "--frames", "out"}, "--fps needs a whole number from 4 to 1000"},
    {"fps_fraction", {"--fps", "29.97", "--frames", "out"}, "--fps needs a whole number"},
    {"fps_too_low", {"--fps", "3", "--frames", "out"}, "--fps needs a whole number from 4 to 1000"},
    {"fps_too_high", {"--fps", "1001", "--frames", "out"}, "--fps needs a whole number"},
    {"size_no_x", {"--size", "320", "--frames", "out"}, "--size needs WIDTHxHEIGHT"},
    {"size_zero", {"--size", "0x180", "--frames", "out"}, "--size needs WIDTHxHEIGHT"},
    {"size_huge", {"--size", "320x99999", "--frames", "out"}, "--size needs WIDTHxHEIGHT"},
    {"size_negative", {"--size", "-320x180", "--frames", "out"}, "--size needs WIDTHxHEIGHT"},
    {"from_negative", {"--from", "-1", "--frames", "out"}, "--from needs a time in seconds"},
    {"from_text", {"--from", "1e3", "--frames", "out"}, "--from needs a time in seconds"},
    {"to_too_far", {"--to", "100000", "--frames", "out"}, "--to needs a time in seconds"},
    {"empty_range", {"--from", "5", "--to", "5", "--frames", "out"}, "--to must be later than --from"},
    {"backward_range", {"--from", "5", "--to", "4.5", "--frames", "out"}, "--to must be later than --from"},
    {"video_extension", {"--video", "out.avi"}, "--video needs a file ending in .mp4, .mkv or .mov"},
    {"video_odd_size", {"--video", "out.mp4", "--size", "321x180"}, "a video needs an even width and height"},
    {"at_with_video", {"--at", "1", "--video", "out.mp4"}, "--at writes single PNG frames"},
    {"at_with_to", {"--at", "1", "--to", "2", "--frames", "out"}, "--to with --at carries the flash count on"},
    {"at_bad_list", {"--at", "1,,2", "--frames", "out"}, "--at needs times in seconds separated by commas"},
    {"at_before_from", {"--cold", "--from", "2", "--at", "3,1.5", "--frames", "out"}, "--at 1.5 lies before --from 2"},
    {"frames_on_a_file", {"--frames", "taken"}, "--frames taken: cannot create that directory"},
    {"video_folder_missing", {"--video", "nowhere/out.mp4"}, "does not exist"},
    {"video_is_folder", {"--video", "clip.mp4"}, "--video clip.mp4: that is a directory"},
    {"data_missing", {"--data", "nowhere/data", "--frames", "out"}, "no script.txt in that directory"},
    {"data_misnamed", {"--data", "notdata", "--frames", "out"}, "a directory named data"},
};

class CaptureBadRequest : public testing::TestWithParam<BadRequest> {};

TEST_P(CaptureBadRequest, IsRefusedWithAClearMessage)
{
    ScratchDir dir;
    const fs::path root = dir.path();
    // A data folder with a script lets rows with bad options fail on those options and not on
    // missing data.
    fs::create_directories(root / "data");
    // Holds a script too, so data_misnamed is left to fail on the folder's name.
    fs::create_directories(root / "notdata");
    // The name ends in .mp4, so video_is_folder cannot be refused for its extension and must be
    // caught as a directory.
    fs::create_directories(root / "clip.mp4");
    std::ofstream(root / "data" / "script.txt") << "config\n{\n\tendtime = 1000\n}\n";
    std::ofstream(root / "notdata" / "script.txt") << "config\n{\n}\n";
    // A plain file where frames_on_a_file asks for a directory, so creating one fails.
    std::ofstream(root / "taken") << "a file\n";

    // The child runs in root, so relative names such as out, taken and nowhere/data resolve inside
    // the scratch folder.
    const RunResult result = capture(GetParam().args, root);

    // The status stays -1 when the program cannot start or is killed by a signal, so expecting 2
    // also rules out a crash.
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("capturing ["), std::string::npos) << "it started capturing";
    // Must hold even where the output itself was acceptable: a bad option elsewhere has to be
    // found before the directory is created.
    EXPECT_FALSE(fs::exists(root / "out"));
    EXPECT_FALSE(fs::exists(root / "out.mp4"));
}

// GoogleTest needs generated names to be unique and made of letters, digits and underscores, so a
// new row's name must follow that too.
INSTANTIATE_TEST_SUITE_P(Cases, CaptureBadRequest, testing::ValuesIn(BadRequests),
                         [](const testing::TestParamInfo<BadRequest>& param) { return std::string(param.param.name); });

TEST(CaptureArgs, WithoutADataFolderItSaysWhereToRunFrom)
{
    ScratchDir dir;
    // With no --data argument the program looks for data/script.txt in its working directory,
    // which is empty here.
    const RunResult result = capture({"--frames", "out"}, dir.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("no data/script.txt here"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(CaptureArgs, HelpPrintsTheUsage)
{
    ScratchDir dir;
    const RunResult result = capture({"--help"}, dir.path());
    EXPECT_EQ(result.status, 0);
    // Searching backwards from position 0 can match only at the very start, so the usage line must
    // come first on stdout.
    EXPECT_EQ(result.out.rfind("usage: sorrelvane-capture", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("--at SEC"), std::string::npos);
}

} // namespace
