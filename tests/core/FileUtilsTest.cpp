/*
 * Checks the file helpers against real files: listing folders, matching wildcards, reading and
 * writing text, splitting words and finding names as spelled on disk. Tests that touch the disk
 * create a TempDir, put files with known bytes in it, call a helper and compare the result
 * exactly. Where a helper can fail, a LogCapture opened before the call shows whether it logged or
 * stayed silent, since the helpers differ in this. The expected values also fix which helpers
 * append to the caller's list and which replace it.
 */
#include "core/FileUtils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace democore;

namespace {

// A scratch folder that lives as long as the object. The process id keeps test programs running
// side by side apart, and the counter does the same for several folders within one process.
class TempDir {
public:
    TempDir() : path(fs::temp_directory_path() / ("sv_files_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
    {
        // Process ids are reused, so a folder of the same name may be left from an earlier run
        // that was killed.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps "\r\n" and zero bytes as given, and the temporary stream is flushed
        // and closed by the end of the statement, before a helper opens the file.
        std::ofstream(path / name, std::ios::binary) << text;
    }
    // The slash at the end is part of the contract here: tests append a file name or a pattern
    // directly.
    std::string dir() const { return path.string() + "/"; }
    fs::path path;
    static inline int counter = 0;
};

} // namespace

TEST(ListDirectory, FilesOnlyLowerCasedAndSorted)
{
    TempDir dir;
    dir.write("Zeta.PNG", "x");
    dir.write("alpha.jpg", "x");
    fs::create_directory(dir.path / "subdir");

    // The old entry must be gone afterwards: the list is replaced, where readLines() and
    // splitWords() add to theirs. Since "Zeta.PNG" comes back as "zeta.png", a returned name may
    // not open on a file system that minds case; nativePath() finds the real spelling.
    std::vector<std::string> names{"stale"};
    listDirectory(dir.dir(), names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha.jpg", "zeta.png"}));
}

TEST(ListDirectory, MissingDirectoryListsNothingAndLogsNothing)
{
    LogCapture capture;
    std::vector<std::string> names{"stale"};
    listDirectory("no/such/dir/", names, true);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(capture.text(), "");
}

TEST(ListDirectory, BackslashSeparatorsAndWindowsWildcards)
{
    TempDir dir;
    for (const char* name : {"a.vs", "a.vs.bak", "b.fs", "c.vsx"})
        dir.write(name, "x");
    std::string windowsStyle = dir.dir();
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');

    std::vector<std::string> names;
    // The last part of the path is the pattern and the rest is the folder, with backslashes
    // accepted throughout. "a.vs.bak" is listed because a dot follows the matched ".vs", while
    // "c.vsx" carries on with a letter and is left out.
    listDirectory(windowsStyle + "*.vs", names, false);
    EXPECT_EQ(names, (std::vector<std::string>{"a.vs", "a.vs.bak"}));
}

TEST(WildcardMatch, Table)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Case is ignored, and a match may end where the name does or before a further dot, as in
    // "x.fs.old". Each question mark takes one character: in "cau_01.jpg" the two take "1" and
    // ".", which leaves "jpg" to meet ".jpg" and fail.
    const Case cases[] = {
        {"*", "anything.txt", true},   {"*.fs", "x.fs", true},     {"*.fs", "x.vs", false},
        {"*.fs", "x.fs.old", true},    {"*.fs", "x.fsx", false},   {"cau_0??.jpg", "cau_001.jpg", true},
        {"cau_0??.jpg", "cau_01.jpg", false}, {"*.PNG", "logo.png", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(ReadLines, TerminatorsAndLowerCase)
{
    TempDir dir;
    dir.write("two.txt", "One\r\nTwo\n");
    dir.write("open.txt", "One\nTwo");
    dir.write("empty.txt", "");

    std::vector<std::string> lines{"kept"};
    ASSERT_TRUE(readLines(dir.dir() + "two.txt", lines, false));
    // The number of lines added is the number of newlines plus one: two here give three, the last
    // one empty, one in open.txt gives two, and the empty file still gives one empty line. Callers
    // must expect that empty last line.
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "One", "Two", ""}));

    lines.clear();
    ASSERT_TRUE(readLines(dir.dir() + "open.txt", lines, true));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));

    lines.clear();
    ASSERT_TRUE(readLines(dir.dir() + "empty.txt", lines, false));
    EXPECT_EQ(lines, (std::vector<std::string>{""}));
}

TEST(ReadLines, MissingFileLogsWithoutBlankBeforeForReading)
{
    LogCapture capture;
    std::vector<std::string> lines;
    EXPECT_FALSE(readLines("missing.txt", lines, false));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(capture.contains("Could not open file missing.txtfor reading"));
}

// A folder (it opens as a stream on Linux and its reads never reach the end) and a device that
// never ends are missing files to every reader, not a line reader that spins or grows forever.
TEST(ReadLines, FolderOrEndlessDeviceReadsAsMissing)
{
    TempDir dir;
    fs::create_directory(dir.path / "testi.fnt");
    for (const std::string& path : {dir.dir() + "testi.fnt", std::string("/dev/zero")}) {
        LogCapture capture;
        std::vector<std::string> lines;
        EXPECT_FALSE(readLines(path, lines, true));
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(capture.messages(), std::vector<std::string>{"Could not open file " + path + "for reading"});
        // Called after the log was compared, so anything this call logs does not count.
        EXPECT_FALSE(readFileContents(path, MaxTextFileBytes));
    }
}

TEST(ReadFileContents, WholeFileUpToTheLimitAndOneLineBeyondIt)
{
    TempDir dir;
    // The length is passed because a plain literal would end at the zero byte. The five bytes are
    // a, zero, b, carriage return and newline, so a limit of 5 just lets the file through and 4
    // refuses it whole instead of cutting it.
    dir.write("bytes.bin", std::string("a\0b\r\n", 5));
    EXPECT_EQ(readFileContents(dir.dir() + "bytes.bin", 5), std::string("a\0b\r\n", 5));

    LogCapture capture;
    EXPECT_FALSE(readFileContents(dir.dir() + "bytes.bin", 4));
    EXPECT_EQ(capture.messages(),
              std::vector<std::string>{"file " + dir.dir() + "bytes.bin is larger than 4 bytes, not read"});
}

TEST(SplitWords, AnyWhitespaceSeparatesAndNothingEmptyIsAdded)
{
    std::vector<std::string> words{"kept"};
    // Leading, doubled and trailing blanks would each give an empty word if the text were cut at
    // every separator.
    splitWords("  a  b\tc ", words);
    EXPECT_EQ(words, (std::vector<std::string>{"kept", "a", "b", "c"}));
    splitWords("", words);
    splitWords(" \t\r\n", words);
    EXPECT_EQ(words.size(), 4u);
}

TEST(WriteLines, WritesEachLineAndFailsOnBadPath)
{
    TempDir dir;
    ASSERT_TRUE(writeLines(dir.dir() + "out.txt", {"a", "", "b"}));
    std::vector<std::string> lines;
    readLines(dir.dir() + "out.txt", lines, false);
    // Each line is written with its own newline, the last included, so reading back gives one
    // entry more than was written.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b", ""}));

    LogCapture capture;
    // This failure is silent, unlike that of writeFileAtomically(), so only the return value tells
    // the caller.
    EXPECT_FALSE(writeLines(dir.dir() + "no/such/dir/out.txt", {"a"}));
    EXPECT_EQ(capture.text(), "");
}

TEST(NativePath, FindsLowerCasedNamesAsSpelledOnDisk)
{
    TempDir dir;
    dir.write("Logo.PNG", "x");
    std::string windowsStyle = dir.dir();
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    EXPECT_EQ(nativePath(windowsStyle + "logo.png"), dir.dir() + "Logo.PNG");
    // A name with no match comes back as given, so the caller's own open reports the missing file.
    EXPECT_EQ(nativePath(dir.dir() + "missing.png"), dir.dir() + "missing.png");
}

TEST(WriteFileAtomically, ReplacesTheWholeFileKeepsItsModeAndReportsFailures)
{
    TempDir dir;
    const std::string path = dir.dir() + "script.txt";
    // These 41 bytes make way for 13; writing over them without cutting the file would leave 28
    // old bytes at the end.
    dir.write("script.txt", "old text that is longer than the new one\n");
    ::chmod(path.c_str(), 0640);
    // The 13 bytes are the twelve written out, the inner zero among them, plus the literal's
    // closing zero.
    ASSERT_TRUE(writeFileAtomically(path, std::string_view("new\r\nbytes\0x", 13)));
    EXPECT_EQ(readFileContents(path, 100), std::string("new\r\nbytes\0x", 13));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. A newly created file would get its mode from the creating
    // call and the umask, so 0640 shows the old mode was carried over.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Nothing is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.dir()))
        EXPECT_EQ(entry.path().filename().string(), "script.txt");

    // A folder that is not there, and a target that is a folder: false and a log line, and the
    // target as it was.
    LogCapture capture;
    EXPECT_FALSE(writeFileAtomically(dir.dir() + "no/such/dir/out.txt", "a"));
    std::filesystem::create_directory(dir.dir() + "folder");
    EXPECT_FALSE(writeFileAtomically(dir.dir() + "folder", "a"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.dir() + "folder"));
    // One line for each of the two failures.
    EXPECT_EQ(capture.messages().size(), 2u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.dir()))
        EXPECT_TRUE(entry.path().filename() == "script.txt" || entry.path().filename() == "folder")
            << entry.path();
}
