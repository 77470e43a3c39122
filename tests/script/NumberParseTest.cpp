// Number readers: stream semantics, the longest numeric prefix, failure only when nothing reads.
#include "script/ScriptLoader.h"

#include <gtest/gtest.h>

#include <string>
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
