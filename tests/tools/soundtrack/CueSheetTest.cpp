// The cue sheet reads back what it writes, reads the data set's sheet, and names the line it
// cannot read.
#include "CueSheet.h"

#include <gtest/gtest.h>

using soundtrack::CueSheet;

namespace {

// Takes cue sheets through text and back, starting from a sheet built in code, single tempo lines,
// the data set's file and lines that must be refused. A failed read gives an empty result and a
// message in the error string, so tests that use a sheet assert on it first. The double blank in
// the last note must survive, which rules out reading a note word by word.
TEST(CueSheetTest, ReadsBackWhatItWrites)
{
    CueSheet sheet;
    sheet.setTempo(120.0, 0, 200000, 199000);
    sheet.add("section", "title", 0, 15000, "quiet opening");
    sheet.add("phase", "title.drone", 0, 11000);
    sheet.add("trigger", "hits", 76000, 600, "a note with  two blanks");
    std::string error;
    const auto read = CueSheet::fromText(sheet.toText(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->toText(), sheet.toText());
    EXPECT_EQ(read->endMs(), 199000);
    ASSERT_EQ(read->cues().size(), 3u);
    EXPECT_EQ(read->cues()[2].note, "a note with  two blanks");
}

// The tempo is written as the shortest text that reads back as the same number; a tempo of
// more than six digits used to come back rounded.
TEST(CueSheetTest, KeepsEveryTempoItAccepts)
{
    // The last tempo has 17 significant digits, the most a double can need to be read back
    // exactly.
    for (const char* tempo : {"120", "97.123456789", "1", "1000", "133.33333333333334"}) {
        SCOPED_TRACE(tempo);
        std::string error;
        const auto sheet = CueSheet::fromText(std::string("tempo ") + tempo + "\n", error);
        ASSERT_TRUE(sheet) << error;
        const auto again = CueSheet::fromText(sheet->toText(), error);
        ASSERT_TRUE(again) << error;
        // Exact equality is meant here: the written text has to give the very same double.
        EXPECT_EQ(again->bpm(), sheet->bpm());
        // The line breaks on both sides make this match a whole line; without them \"1\" would
        // also be found at the start of \"1000\".
        EXPECT_NE(sheet->toText().find(std::string("\ntempo ") + tempo + "\n"), std::string::npos);
    }
}

TEST(CueSheetTest, ReadsTheDataSetsSheet)
{
    std::string error;
    const auto sheet = CueSheet::read(SOURCE_ROOT "/data/cues.txt", error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_DOUBLE_EQ(sheet->bpm(), 120.0);
    int sections = 0;
    // Counts section cues only, so the sheet may gain other kinds of cue without upsetting the
    // test.
    for (const auto& cue : sheet->cues())
        sections += cue.kind == "section" ? 1 : 0;
    EXPECT_EQ(sections, 4);
}

TEST(CueSheetTest, NamesTheLineItCannotRead)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tempo fast\n", "line 1: bad tempo \"fast\""},
        {"tempo 0\n", "line 1: bad tempo \"0\""},
        {"tempo 0.000001\n", "line 1: bad tempo \"0.000001\""}, // a beat of 6e10 ms
        {"tempo 1e300\n", "line 1: bad tempo \"1e300\""},
        {"# fine\n\nend 10 20\n", "line 3: end needs one value"},
        {"section intro 0\n", "line 1: section needs a name, a time and a length"},
        {"phase a 0 -5\n", "line 1: bad time or length in phase a"},
        {"phase a 99999999999 5\n", "line 1: bad time or length in phase a"},
        {"sparkle a 0 5\n", "line 1: unknown line \"sparkle\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(CueSheet::fromText(c.text, error));
        // The whole message is compared, so any change to its wording has to be made in the table
        // as well.
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_FALSE(CueSheet::read("no/such/cues.txt", error));
    EXPECT_EQ(error, "cannot open no/such/cues.txt");
    // A folder has to be refused too, though the wording of that message is left open.
    EXPECT_FALSE(CueSheet::read(SOURCE_ROOT "/data", error));
}

} // namespace
