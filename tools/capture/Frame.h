// Frame: one captured picture, tightly packed 8-bit RGB, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace capture {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

} // namespace capture
