// Number readers: stream semantics, the longest numeric prefix, failure only when nothing reads.
#include "core/TextParse.h"
#include "script/ScriptLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using democore::ScriptLoader;

namespace {

struct FloatCase {
    std::string text;
    bool ok;
    float value;
};

TEST(NumberParse, FloatReadsTheLongestNumericPrefix)
{
    const std::vector<FloatCase> cases = {
        {"2.5", true, 2.5f},
        {"-1", true, -1.0f},
        {"+3", true, 3.0f},
        {".5", true, 0.5f},
        {"-.25", true, -0.25f},
        {"7.", true, 7.0f},
        {"1e3", true, 1000.0f},
        {"1.5e-2", true, 0.015f},
        {"2e+1x", true, 20.0f},
        {"  4.5", true, 4.5f},
        {"12abc", true, 12.0f},
        {"1.2.3", true, 1.2f},
        {"1e", true, 1.0f},     // an exponent without digits is not part of the number
        {"3e-", true, 3.0f},
        {"0x10", true, 0.0f},   // decimal only
        {"1e-50", true, 0.0f},  // underflow reads as zero, as a stream does
        {"abc", false, 0.0f},
        {"", false, 0.0f},
        {"-", false, 0.0f},
        {".", false, 0.0f},
        {"e5", false, 0.0f},
        {"inf", false, 0.0f},
        {"nan", false, 0.0f},
        {"1e50", false, 0.0f},  // does not fit a float
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        float out = -99.0f;
        EXPECT_EQ(ScriptLoader::parseFloat(c.text, out), c.ok);
        EXPECT_FLOAT_EQ(out, c.ok ? c.value : -99.0f);
    }
}

struct IntCase {
    std::string text;
    bool ok;
    int value;
};

TEST(NumberParse, IntStopsAtTheDecimalPoint)
{
    const std::vector<IntCase> cases = {
        {"42", true, 42},
        {"2.7", true, 2},
        {"-15", true, -15},
        {"+8", true, 8},
        {" 9", true, 9},
        {"100ms", true, 100},
        {"1e3", true, 1},
        {"0x1f", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},  // does not fit an int
        {"-2147483649", false, 0},
        {"00000000000000000000042", true, 42},
        {"+-5", false, 0},
        {".5", false, 0},
        {"x1", false, 0},
        {"", false, 0},
        {"-", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        int out = -99;
        EXPECT_EQ(ScriptLoader::parseInt(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : -99);
    }
}

} // namespace

namespace {

// The shortest text of a float reads back, through the script's own reader, as the same float.
TEST(NumberParse, ShortestTextReadsBackAsTheSameFloat)
{
    const std::vector<std::pair<float, std::string>> cases = {
        {0.1f, "0.1"},
        {0.0058f, "0.0058"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {3.1415927f, "3.1415927"},
        {1e20f, "1e+20"},
        {1.17549435e-38f, "1.1754944e-38"},
        {1e-40f, "1e-40"},  // below the normal range: still read back
        {3.4028235e38f, "3.4028235e+38"},
        {16777217.0f, "16777216"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(democore::TextParse::shortest(value), text);
        float back = 7.0f;
        ASSERT_TRUE(democore::TextParse::parseFloat(democore::TextParse::shortest(value), back));
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0);
    }
    // A sweep of bit patterns over the whole finite range.
    for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        float back = 0.0f;
        ASSERT_TRUE(democore::TextParse::parseFloat(democore::TextParse::shortest(value), back)) << bits;
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << democore::TextParse::shortest(value);
    }
}

// The whole-number readers take what the prefix readers take only when nothing follows it.
TEST(NumberParse, WholeReadersRefuseTrailingAndLeadingText)
{
    const std::vector<std::pair<std::string, bool>> floats = {
        {"2.5", true}, {"-1e3", true}, {"+.5", true}, {"7.", true}, {"2.5x", false}, {" 2.5", false},
        {"2.5 ", false}, {"1e", false}, {"", false}, {"1e50", false}, {"nan", false},
    };
    for (const auto& [text, ok] : floats) {
        float out = 0.0f;
        EXPECT_EQ(democore::TextParse::parseWholeFloat(text, out), ok) << text;
    }
    const std::vector<std::pair<std::string, bool>> ints = {
        {"42", true}, {"-7", true}, {"+8", true}, {"2.7", false}, {"100ms", false}, {" 9", false},
        {"2147483648", false}, {"", false},
    };
    for (const auto& [text, ok] : ints) {
        int out = 0;
        EXPECT_EQ(democore::TextParse::parseWholeInt(text, out), ok) << text;
    }
}

} // namespace
