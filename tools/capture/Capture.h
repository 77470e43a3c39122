// Capture: runs the demo through the program's own Application, one scheduled frame at a time,
// with the demo clock set from the frame number, and hands the kept frames to a sink.
#pragma once

#include "CaptureOptions.h"
#include "FrameSink.h"
#include "ProgressBar.h"

#include <memory>
#include <string>

namespace flashcheck {
class FlashAnalyzer;
}

namespace capture {

class Capture {
public:
    // Exit statuses: success, a failure while capturing, an unusable request.
    static constexpr int Ok = 0;
    static constexpr int Failed = 1;
    static constexpr int BadRequest = 2;
    // The frames were captured, but they flash more than the photosensitivity rules allow.
    static constexpr int FlashRisk = 3;
    static constexpr long long MaxFrames = 5'000'000;

    explicit Capture(CaptureOptions options);

    int run();

private:
    bool preparePaths();
    std::string findSong() const;
    std::unique_ptr<FrameSink> openSink(int frameCount);
    int reportFlashes(const flashcheck::FlashAnalyzer& analyzer) const;
    bool grab(Frame& frame);
    int fail(int status, const std::string& message) const;
    // Ends a capture before its last frame: completes what the sink holds (the frames on disk
    // are whole, a video is closed and plays) and says why and how far it came.
    int stopEarly(FrameSink* sink, ProgressBar* progress, const std::string& why, int status);

    CaptureOptions options_;
    std::string root_;   // the folder holding data/
    std::string output_; // absolute frames folder or video file; empty when only checked
    std::string flashReport_; // absolute path of the flash report, if asked for
    int status_ = Ok;
    int clockMs_ = 0;
    int written_ = 0; // frames the sink has taken
    std::vector<std::uint8_t> readBuffer_;
};

} // namespace capture
