// PngSequenceSink: one PNG per frame in a directory, named by frame number for ranges
// (frame_000000.png) or by demo time for single frames (at_007500ms.png).
#pragma once

#include "FrameSink.h"

#include <string>

namespace capture {

class PngSequenceSink : public FrameSink {
public:
    enum class Naming { ByIndex, ByTime };

    PngSequenceSink(std::string directory, Naming naming);

    bool write(const Frame& frame, int index, int timeMs) override;
    bool finish() override { return true; }

    std::string fileName(int index, int timeMs) const;

private:
    std::string directory_;
    Naming naming_;
};

} // namespace capture
