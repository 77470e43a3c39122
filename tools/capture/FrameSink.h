// FrameSink: where captured frames go (PNG files or a video encoder). A frame is tightly packed
// 8-bit RGB, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capture {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

class FrameSink {
public:
    virtual ~FrameSink();

    // index counts the kept frames from 0; timeMs is the frame's demo time.
    virtual bool write(const Frame& frame, int index, int timeMs) = 0;
    // Completes the output; false if it could not be completed.
    virtual bool finish() = 0;
    // What went wrong, after a false answer.
    const std::string& error() const { return error_; }

protected:
    std::string error_;
};

} // namespace capture
