// The sync plot's command line: what each option sets, and a clear message for each bad one.
#include "PlotOptions.h"

#include <gtest/gtest.h>

using syncplot::PlotOptions;

namespace {

// An empty argument list is a valid request, not an error. The file names are spelled out here, so
// a changed default has to be changed in this test too, while the width follows its constant.
TEST(PlotOptionsTest, DefaultsDrawTheWholeDemoIntoOnePng)
{
    std::string error;
    const auto options = PlotOptions::parse({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->fromMs);
    EXPECT_FALSE(options->toMs);
    EXPECT_EQ(options->width, PlotOptions::DefaultWidth);
    EXPECT_EQ(options->pngFile, "syncplot.png");
    EXPECT_TRUE(options->svgFile.empty());
    EXPECT_EQ(options->script(), "data/script.txt");
    EXPECT_EQ(options->cues(), "data/cues.txt");
}

TEST(PlotOptionsTest, EveryOptionIsRead)
{
    std::string error;
    // The list mixes both spellings, "--name value" and "--name=value", so each form is read next
    // to the other.
    const auto options = PlotOptions::parse({"--script", "s.txt", "--data=other", "--from", "12.5", "--to=30",
                                             "--width", "800", "--svg", "out.svg", "--track", "t.ogg", "--cues",
                                             "c.txt"},
                                            error);
    ASSERT_TRUE(options) << error;
    // An explicit --script wins over --data; derived from the folder it would have been
    // other/script.txt.
    EXPECT_EQ(options->script(), "s.txt");
    EXPECT_EQ(options->dataDir, "other");
    // Times are given in seconds and kept in milliseconds: 12.5 becomes 12500.
    EXPECT_EQ(options->fromMs, 12500);
    EXPECT_EQ(options->toMs, 30000);
    EXPECT_EQ(options->width, 800);
    EXPECT_TRUE(options->pngFile.empty()); // an SVG alone is asked for
    EXPECT_EQ(options->svgFile, "out.svg");
    EXPECT_EQ(options->trackFile, "t.ogg");
    EXPECT_EQ(options->cues(), "c.txt");

    // Without --script and --cues both paths are built from the --data folder. Naming a PNG beside
    // the SVG keeps both outputs, unlike the SVG alone above.
    const auto inData = PlotOptions::parse({"--data", "elsewhere", "--png", "a.png", "--svg", "a.svg"}, error);
    ASSERT_TRUE(inData) << error;
    EXPECT_EQ(inData->script(), "elsewhere/script.txt");
    EXPECT_EQ(inData->cues(), "elsewhere/cues.txt");
    EXPECT_EQ(inData->pngFile, "a.png");
    // Help is a successful parse with a flag set, so there is a result to dereference.
    EXPECT_TRUE(PlotOptions::parse({"--help"}, error)->help);
}

// --flash alone of the options may come twice: one flash row per report, in the order given.
TEST(PlotOptionsTest, FlashReportsAreKeptInTheirOrder)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;
    };
    // The fourth case would come out reversed if the names were sorted, and the last would shrink
    // to one if duplicates were dropped.
    const Case cases[] = {
        {{}, {}},
        {{"--flash", "demo-30.txt"}, {"demo-30.txt"}},
        {{"--flash", "demo-30.txt", "--width", "800", "--flash=opening-240.txt"}, {"demo-30.txt", "opening-240.txt"}},
        {{"--flash", "opening-240.txt", "--flash", "demo-30.txt"}, {"opening-240.txt", "demo-30.txt"}},
        {{"--flash", "same.txt", "--flash", "same.txt"}, {"same.txt", "same.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        const auto options = PlotOptions::parse(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->flashFiles, c.files);
    }
}

TEST(PlotOptionsTest, BadArgumentsAreNamed)
{
    struct Case {
        std::vector<std::string> args;
        // Only a part of the expected error, so a row may give just the start of a longer message.
        std::string message;
    };
    // The numbers sit just outside the limits: 99 and 20001 around 100 to 20000, 3600.5 above
    // 3600. 8e2 and 1e3 would be in range as 800 and 1000, so it is the exponent spelling that is
    // refused. Equal times are 0 ms apart, less than the required 100.
    const Case cases[] = {
        {{"--speed", "2"}, "unknown option --speed"},
        {{"plot.png"}, "unexpected argument \"plot.png\""},
        {{"--png"}, "--png needs a value"},
        {{"--png="}, "--png needs a value"},
        {{"--width", "800", "--width=900"}, "--width given twice"},
        {{"--width", "99"}, "--width needs a whole number of pixels from 100 to 20000"},
        {{"--width", "20001"}, "--width needs a whole number of pixels from 100 to 20000"},
        {{"--width", "8e2"}, "--width needs a whole number"},
        {{"--width", "wide"}, "--width needs a whole number"},
        {{"--from", "-1"}, "--from needs a time in seconds from 0 to 3600"},
        {{"--from", "1e3"}, "--from needs a time in seconds"},
        {{"--to", "3600.5"}, "--to needs a time in seconds from 0 to 3600"},
        {{"--to", "nan"}, "--to needs a time in seconds"},
        {{"--from", "5", "--to", "5"}, "--to must lie at least 100 ms after --from"},
        {{"--from", "5", "--to", "4"}, "--to must lie at least 100 ms after --from"},
        {{"--flash", "a.txt", "--flash", "b.txt", "--flash", "c.txt"}, "--flash given more than 2 times"},
        {{"--flash", "a.txt", "--flash="}, "--flash needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(PlotOptions::parse(c.args, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
