// FrameSink: where captured frames go (PNG files or a video encoder).
#pragma once

#include "Frame.h"

#include <string>

namespace capture {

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
