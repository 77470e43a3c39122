// RawSpan: a stretch of the script's bytes as they stand in the file, [begin, end).
#pragma once

#include <cstddef>

namespace democore {

struct RawSpan {
    std::size_t begin = 0;
    std::size_t end = 0;

    std::size_t size() const { return end - begin; }
    bool operator==(const RawSpan&) const = default;
};

} // namespace democore
