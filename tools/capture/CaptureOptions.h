// CaptureOptions: what the capture program was asked to do, read from its command line.
// Parsing only checks the arguments themselves; paths are checked once they are used.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace capture {

struct CaptureOptions {
    static constexpr int MinFps = 4; // slower frames would lose fixed simulation steps
    static constexpr int MaxFps = 1000;
    static constexpr int MinSize = 16;
    static constexpr int MaxSize = 8192;

    int fromMs = 0;
    std::optional<int> toMs; // default: the script's end time
    int fps = 60;
    int width = 1280;
    int height = 720;
    std::string framesDir;      // PNG frames go here ...
    std::string videoFile;      // ... or into this video
    std::vector<int> atMs;      // single frames at these times, ascending and unique
    std::string dataDir;        // the data directory, if not ./data
    bool timeline = false;      // the developer timeline strip over every frame
    bool cold = false;          // start at --from with nothing run before it
    std::string flashReport;    // count the flashes of every frame into this report
    bool help = false;

    // Reads the arguments after the program name. On failure answers nothing and sets error.
    static std::optional<CaptureOptions> parse(const std::vector<std::string>& args, std::string& error);

    static const char* usage();
};

// Seconds as written on the command line, for messages ("7.5", "12").
std::string formatSeconds(int ms);

} // namespace capture
