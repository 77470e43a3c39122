/*
 * Checks the text of log lines, the placing of the log file and what happens when the file cannot
 * be written. Log works through static calls on one destination shared by the whole process, so
 * the tests that redirect it with openFile() finish by opening log.txt again. LogCapture gives the
 * written text back either raw or split into messages.
 */
#include "core/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using democore::Log;

TEST(Log, StampIsUtcWithZeroPaddingAndFiveBlanks)
{
    // 2009-03-02 09:05:03 UTC
    EXPECT_EQ(Log::formatStamp(1235984703), "2009-03-02 09:05:03     ");
    EXPECT_EQ(Log::formatStamp(0), "1970-01-01 00:00:00     ");
}

TEST(Log, WriteJoinsPiecesIntoOneStampedLine)
{
    LogCapture capture;
    Log::write("added scene \"", "title", "\" to the demo");
    Log::line("ERROR! could not create window!\n");
    Log::unstamped("15000 400");

    const auto text = capture.text();
    // A stamp is 19 characters of date and time plus five blanks, so the message starts at offset
    // 24. Stopping here on shorter text keeps substr() from throwing.
    ASSERT_GE(text.size(), 24u);
    EXPECT_EQ(text.substr(24, 32), "added scene \"title\" to the demo\n");
    const auto lines = capture.messages();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "added scene \"title\" to the demo");
    // A message with its own newline leaves an empty line behind it.
    EXPECT_EQ(lines[1], "ERROR! could not create window!");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "15000 400");
    EXPECT_EQ(text.substr(text.size() - 10), "15000 400\n");
}

TEST(Log, FileGoesWhereThePlaceIsSetAndAnEmptyPlaceDropsLines)
{
    namespace fs = std::filesystem;
    const fs::path placed = fs::current_path() / "state" / "log.txt";
    fs::create_directories(placed.parent_path());
    // Reads the file through a second handle while Log still has it open, so a line must have
    // reached the file by the time the logging call returns.
    auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    Log::openFile(placed.string());
    Log::line("first run line");
    EXPECT_NE(read(placed).find("first run line"), std::string::npos);

    Log::openFile(placed.string());
    Log::line("second run line");
    EXPECT_EQ(read(placed).find("first run line"), std::string::npos) << "a new run truncates the log";

    Log::openFile("");
    Log::line("dropped line");
    EXPECT_EQ(read(placed).find("dropped line"), std::string::npos);

    Log::openFile((fs::current_path() / "state").string()); // a folder: the open fails, lines drop
    Log::line("also dropped");
    // The destination outlives this test, so it is put back for the tests that run after it.
    Log::openFile("log.txt");
}

TEST(Log, AFileThatCannotGrowIsClosedWithOneLineOnStandardError)
{
    // /dev/full takes the open and refuses every write, as a full disk does.
    if (!std::ifstream("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // Capturing starts before the file is opened, so a complaint from either the open or the first
    // write is caught.
    testing::internal::CaptureStderr();
    Log::openFile("/dev/full");
    for (int i = 0; i < 100; ++i)
        Log::write("line ", i);
    // The streaming calls take another route than write(), and must also stay quiet once the file
    // has been given up.
    Log::stamp() << "a line in two parts " << std::flush;
    Log::stream() << "and its end\n" << std::flush;
    Log::warn("after the end");
    const std::string err = testing::internal::GetCapturedStderr();
    // The log is restored before the checks, so a failed expectation cannot leave it on /dev/full.
    Log::openFile("log.txt");
    EXPECT_EQ(err.find("sorrelvane: cannot write the log /dev/full any more"), 0u) << err;
    // The program prefix takes 12 characters, so the first message has this phrase at offset 12.
    // Searching from 13 skips it and finds only a repeat.
    EXPECT_EQ(err.find("cannot write the log", 13), std::string::npos) << "said once: " << err;
    // Warnings still reach standard error after the log file is closed.
    EXPECT_NE(err.find("sorrelvane: after the end\n"), std::string::npos) << err;
}
