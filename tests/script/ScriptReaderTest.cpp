// The reader on the whole-feature fixture: the lines it keeps, with their numbers, and the tokens
// it hands out one line at a time.
#include "script/ScriptReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace democore;

namespace {

const std::string everythingPath = std::string(SOURCE_ROOT) + "/tests/fixtures/everything.txt";

TEST(ScriptReader, ReadFilePreparesLines)
{
    ScriptReader reader;
    ASSERT_TRUE(reader.readFile(everythingPath));
    const auto& lines = reader.lines();
    ASSERT_GE(lines.size(), 16u);
    // Comments and empty lines gone; lower case; TAB and ';' deleted, not replaced.
    EXPECT_EQ(lines[0].lineNumber, 8);
    EXPECT_EQ(lines[0].text, "namespace title");
    EXPECT_EQ(lines[2].lineNumber, 10);
    EXPECT_EQ(lines[2].text, "float speed = 2.5");
    EXPECT_EQ(lines[15].lineNumber, 23);
    EXPECT_EQ(lines[15].text, "floatjoined = 1.0");
    EXPECT_EQ(lines.back().lineNumber, 182);

    ScriptReader::Tokens tokens{"left", "alone"};
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_TRUE(reader.nextLine(tokens));
    EXPECT_FALSE(reader.nextLine(tokens));
    EXPECT_EQ(tokens, (ScriptReader::Tokens{"float", "last", "=", "1"}));
}

} // namespace
