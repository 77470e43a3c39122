// The demo's command line: the options makers and launchers use, and refusals with a reason.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {

TEST(CommandLine, NoOptionsIsTheViewersProgram)
{
    std::string error;
    const auto options = CommandLine::parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->help || options->version || options->developer);
    EXPECT_FALSE(options->windowed);
    EXPECT_FALSE(options->startMs);
    EXPECT_TRUE(options->dataDir.empty());
}

TEST(CommandLine, GoodOptions)
{
    std::string error;
    // One call mixes both spellings of a value: --start=42.5 carries it after the equals sign,
    // while --windowed and --data take it from the next argument.
    auto options = CommandLine::parse({"--developer", "--windowed", "1280x720", "--start=42.5", "--data", "/d"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->developer);
    ASSERT_TRUE(options->windowed);
    EXPECT_EQ(options->windowed->width, 1280);
    EXPECT_EQ(options->windowed->height, 720);
    // Seconds turn into milliseconds with the fraction kept: 42.5 * 1000 = 42500.
    EXPECT_EQ(options->startMs, 42500);
    EXPECT_EQ(options->dataDir, "/d");

    options = CommandLine::parse({"-h"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->help);
    options = CommandLine::parse({"--version"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->version);
}

TEST(CommandLine, BadOptionsAreRefusedWithAReason)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each row isolates one reason. The bad --start values come with --developer, so the value
    // itself is refused; --start 10 is a good value and is refused for lacking --developer.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"demo.txt"}, "unexpected argument \"demo.txt\""},
        {{"--windowed"}, "--windowed needs a value"},
        {{"--windowed", "1280"}, "--windowed needs WIDTHxHEIGHT"},
        {{"--windowed", "10x10"}, "--windowed needs WIDTHxHEIGHT"},
        {{"--windowed", "99999x720"}, "--windowed needs WIDTHxHEIGHT"},
        {{"--windowed", "-640x480"}, "--windowed needs WIDTHxHEIGHT"},
        {{"--developer", "--start", "-3"}, "--start needs a time in seconds"},
        {{"--developer", "--start", "1e9"}, "--start needs a time in seconds"},
        {{"--start", "10"}, "--start needs --developer"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--developer", "--developer"}, "--developer given twice"},
        {{"--version=2"}, "--version takes no value"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a message from an earlier case cannot satisfy the search
        // below.
        std::string error;
        // Names the failing row by its first argument; front() needs a non-empty list, so a row
        // without arguments cannot be added here.
        SCOPED_TRACE(c.args.front());
        EXPECT_FALSE(CommandLine::parse(c.args, error));
        // The reason only has to appear somewhere in the error, which may hold more text around
        // it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
