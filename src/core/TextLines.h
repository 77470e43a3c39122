// forEachTextLine: text in memory cut into lines as getline cuts a stream (a final line feed ends
// the last line rather than opening another), a CR before the line feed dropped. The readers
// that take bytes as well as paths share it.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

namespace democore {

// Calls take(line) with each line (take may move it away), or take(line, offset) with the byte
// offset in text where the line starts; take returns false to stop early.
template <typename Take>
void forEachTextLine(std::string_view text, Take&& take)
{
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        const std::size_t lineStart = start;
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool more = true;
        if constexpr (std::is_invocable_v<Take&, std::string&, std::size_t>)
            more = take(line, lineStart);
        else
            more = take(line);
        if (!more)
            return;
    }
}

} // namespace democore
