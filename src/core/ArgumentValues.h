// ArgumentValues: the readers of command-line values the programs share (seconds, whole numbers,
// WIDTHxHEIGHT sizes). Each takes only plain decimal text inside its limits, so a value can never
// size something unbounded.
#pragma once

#include <string>

namespace democore {

class ArgumentValues {
public:
    static constexpr double MaxSeconds = 86400.0;

    // Seconds as decimal digits with an optional fraction, 0..MaxSeconds, into milliseconds.
    static bool seconds(const std::string& text, int& ms);
    static bool whole(const std::string& text, long min, long max, int& value);
    // "WIDTHxHEIGHT", each side within min..max.
    static bool size(const std::string& text, long min, long max, int& width, int& height);
};

} // namespace democore
