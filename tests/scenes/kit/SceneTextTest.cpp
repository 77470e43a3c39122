// Scene text files: lines in order, stanza breaks and comments passed over, case and UTF-8 kept,
// and a missing, short or folder-shaped file logged once with its lines left empty.
#include "scenes/kit/SceneText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace democore;

namespace {

// Writes small text files to the working directory, loads them with a fixed line count and
// compares both the lines returned and the messages logged. Each table case has a file name of its
// own, so cases do not read each other's text.
void writeFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps "\r\n" and "\n" as given on every platform. The temporary stream closes at
    // the end of the statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << text;
}

struct TextCase {
    const char* name;
    const char* content; // nullptr: no file
    std::vector<std::string> expected;
    std::vector<std::string> log;
};

class SceneTextFile : public testing::TestWithParam<TextCase> {};

TEST_P(SceneTextFile, ReadsLinesAndReportsWhatIsMissing)
{
    const TextCase& c = GetParam();
    const std::string path = std::string("text_") + c.name + ".txt";
    if (c.content)
        writeFile(path, c.content);
    LogCapture log;
    EXPECT_EQ(SceneText::loadFile(path, 3), c.expected);
    std::vector<std::string> expectedLog;
    // The table holds only the start of each message; "text file " becomes "text file
    // text_Short.txt has only 1 of 3 lines!".
    for (const std::string& line : c.log)
        expectedLog.push_back(line == "-" ? "" : line + path + (line.starts_with("text") ? " has only 1 of 3 lines!" : "!"));
    EXPECT_EQ(log.messages(), expectedLog);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneTextFile,
    testing::Values(
        TextCase{"Full", "# a comment\nKesä Ääni\n\nsecond line\r\nthird\nfourth\n", {"Kesä Ääni", "second line", "third"}, {}},
        TextCase{"Short", "only one\n\n\n", {"only one", "", ""}, {"text file "}},
        TextCase{"Missing", nullptr, {"", "", ""}, {"cannot read text file "}}),
    [](const testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

TEST(SceneTextFolder, AFolderReadsAsAMissingFile)
{
    // A folder left by an earlier run is no error here, so the test can be repeated.
    std::filesystem::create_directory("folder.txt");
    LogCapture log;
    EXPECT_EQ(SceneText::loadFile("folder.txt", 2), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(log.messages(), std::vector<std::string>{"cannot read text file folder.txt!"});
}

} // namespace
