// VideoSink: encodes frames to a video through an ffmpeg child process fed raw RGB on its
// standard input, with the soundtrack cut to the captured range muxed in. ffmpeg is started
// with an argument vector, never through a shell, since the paths come from the user.
#pragma once

#include "FrameSink.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace capture {

class VideoSink : public FrameSink {
public:
    struct Settings {
        std::string outputPath;
        int width = 0;
        int height = 0;
        int fps = 60;
        int fromMs = 0;       // where the soundtrack starts
        int frameCount = 0;   // with fps, how much of it is taken
        std::string audioPath; // empty: a silent video
        std::string program = "ffmpeg";
    };

    explicit VideoSink(Settings settings);
    ~VideoSink() override;
    VideoSink(const VideoSink&) = delete;
    VideoSink& operator=(const VideoSink&) = delete;

    // Starts the encoder; false (with error()) when it cannot be started.
    bool start();
    bool write(const Frame& frame, int index, int timeMs) override;
    bool finish() override;

    std::vector<std::string> arguments() const;

private:
    bool waitForExit();

    Settings settings_;
    pid_t child_ = -1;
    int pipe_ = -1;
};

} // namespace capture
