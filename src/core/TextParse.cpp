#include "core/TextParse.h"

#include <charconv>
#include <locale>
#include <system_error>
#include <sstream>

namespace democore {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && TextParse::isBlank(text[i]))
        ++i;
    return i;
}

std::size_t skipDigits(const std::string& text, std::size_t i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// End of the longest prefix from start that reads as a decimal floating-point number, or start.
std::size_t floatPrefixEnd(const std::string& text, std::size_t start)
{
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t wholeStart = i;
    i = skipDigits(text, i);
    const bool wholeDigits = i > wholeStart;
    bool fractionDigits = false;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionEnd = skipDigits(text, i + 1);
        fractionDigits = fractionEnd > i + 1;
        if (wholeDigits || fractionDigits)
            i = fractionEnd;
    }
    if (!wholeDigits && !fractionDigits)
        return start;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t exponentEnd = skipDigits(text, j);
        if (exponentEnd > j)
            i = exponentEnd;
    }
    return i;
}

// End of the longest prefix from start that reads as a decimal integer, or start.
std::size_t intPrefixEnd(const std::string& text, std::size_t start)
{
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digitsEnd = skipDigits(text, i);
    return digitsEnd > i ? digitsEnd : start;
}

// The conversion itself goes through a classic-locale stream, so range checks match a stream's.
template <typename T>
bool streamRead(const std::string& number, T& out)
{
    std::istringstream in(number);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    if (in.fail())
        return false;
    out = value;
    return true;
}

} // namespace

bool TextParse::parseFloat(const std::string& text, float& out)
{
    const std::size_t start = skipBlanks(text);
    const std::size_t end = floatPrefixEnd(text, start);
    return end > start && streamRead(text.substr(start, end - start), out);
}

bool TextParse::parseInt(const std::string& text, int& out)
{
    std::size_t start = skipBlanks(text);
    const std::size_t end = intPrefixEnd(text, start);
    if (end == start)
        return false;
    // The prefix is a sign and digits, which from_chars reads as a stream would (out of range
    // fails alike) without making a stream per number; it only takes no '+'.
    if (text[start] == '+')
        ++start;
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data() + start, text.data() + end, value);
    if (error != std::errc() || stop != text.data() + end)
        return false;
    out = value;
    return true;
}

bool TextParse::parseWholeFloat(const std::string& text, float& out)
{
    return !text.empty() && floatPrefixEnd(text, 0) == text.size() && parseFloat(text, out);
}

bool TextParse::parseWholeInt(const std::string& text, int& out)
{
    return !text.empty() && intPrefixEnd(text, 0) == text.size() && parseInt(text, out);
}

bool TextParse::isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

namespace {

template <typename T>
std::string shortestText(T value)
{
    // to_chars without a format is the shortest text from_chars reads back exactly; the stream
    // reader above rounds the same way.
    char number[64];
    const auto written = std::to_chars(number, number + sizeof number, value);
    return std::string(number, written.ptr);
}

} // namespace

std::string TextParse::shortest(float value)
{
    return shortestText(value);
}

std::string TextParse::shortest(double value)
{
    return shortestText(value);
}

bool TextParse::parseBool(const std::string& text, bool& out)
{
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

void TextParse::splitTokens(const std::string& text, std::vector<std::string>& tokens)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
}

} // namespace democore
