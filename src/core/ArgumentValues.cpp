/*
 * Strict readers for numbers on the command line, where size applies whole to each side. Text is
 * checked by character before conversion, and the result by range after it.
 */
#include "core/ArgumentValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace democore {

bool ArgumentValues::seconds(const std::string& text, int& ms)
{
    // Keeps out the signs, exponents, hex and "nan" that strtod accepts; "1.2.3" passes here but
    // fails the end check below.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0 || value > MaxSeconds)
        return false;
    ms = static_cast<int>(std::llround(value * 1000.0));
    return true;
}

bool ArgumentValues::whole(const std::string& text, long min, long max, int& value)
{
    // Nine digits reach at most 999999999, which fits an int.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < min || v > max)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ArgumentValues::size(const std::string& text, long min, long max, int& width, int& height)
{
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    // Width may already be written when height fails.
    return whole(text.substr(0, x), min, max, width) && whole(text.substr(x + 1), min, max, height);
}

} // namespace democore
