// Capture: runs the demo through the program's own Application, one scheduled frame at a time,
// with the demo clock set from the frame number, and hands the kept frames to a sink.
#pragma once

#include "CaptureOptions.h"
#include "FrameSchedule.h"
#include "FrameSink.h"
#include "ProgressBar.h"

#include "FlashAnalyzer.h"

#include "core/FrameTimes.h"

#include <memory>
#include <optional>
#include <string>

namespace democore {
class Application;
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
    // With a flash report, the frames of the second before --from are drawn and counted (not
    // reported): each count looks a second back.
    static constexpr int FlashLeadMs = 1000;

    explicit Capture(CaptureOptions options);

    int run();

private:
    bool preparePaths();
    std::unique_ptr<democore::Application> openApplication();
    // The frames to run, with the kept and the drawn ones marked; empty with status_ set when
    // the request cannot be met.
    std::vector<FrameSchedule::Slot> plan();
    bool openOutputs(int kept);
    // Only the scenes still to be drawn need their feedback history while catching up.
    static void markLastingTargets(const democore::Application& app, const std::vector<FrameSchedule::Slot>& schedule);
    // One scheduled frame; Ok to go on, else the status to end with.
    int runFrame(democore::Application& app, const FrameSchedule::Slot& scheduled);
    int finish();
    std::string findSong() const;
    std::unique_ptr<FrameSink> openSink(int frameCount);
    int reportFlashes() const;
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
    int kept_ = 0;    // frames the schedule keeps
    int done_ = 0;    // frames run so far
    std::vector<std::uint8_t> readBuffer_;
    std::unique_ptr<FrameSink> sink_;
    std::optional<ProgressBar> bar_;
    std::optional<flashcheck::FlashAnalyzer> flashes_;
    int flashFromMs_ = 0; // the report's first frame
    int firstKeptMs_ = 0; // where a video's sound starts
    Frame frame_;
    democore::FrameTimes renderTimes_;
    democore::FrameTimes catchUpTimes_;
};

} // namespace capture
