// What every harness shares: the log goes nowhere (log.txt would flush a line per message), and
// the input as text, or as NUL-separated strings, for the readers that take it so.
#pragma once

#include "core/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class FuzzInput {
public:
    FuzzInput() { democore::Log::redirect(&discard_); }
    ~FuzzInput() { democore::Log::redirect(nullptr); }
    FuzzInput(const FuzzInput&) = delete;
    FuzzInput& operator=(const FuzzInput&) = delete;

    // The input's bytes as text.
    std::string_view text(const std::uint8_t* data, std::size_t size)
    {
        return {reinterpret_cast<const char*>(data), size};
    }

    // The input cut at each NUL into the strings a program gets (arguments, environment values).
    std::vector<std::string> fields(const std::uint8_t* data, std::size_t size)
    {
        const std::string_view all = text(data, size);
        std::vector<std::string> out;
        for (std::size_t start = 0; start <= all.size();) {
            const std::size_t end = std::min(all.find('\0', start), all.size());
            out.emplace_back(all.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }

private:
    // A stream without a buffer takes every line and keeps none.
    std::ostream discard_{nullptr};
};

// What a reader accepted; a refusal always says why, or the harness stops there.
template <typename T>
std::optional<T> acceptedOrExplained(std::optional<T> result, const std::string& error)
{
    if (!result && error.empty())
        std::abort();
    return result;
}
