// PlotOptions: what the sync plot was asked to draw, read from its command line. Parsing checks
// the arguments themselves; the range against the script and the paths are checked once used.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace syncplot {

struct PlotOptions {
    static constexpr int MinWidth = 100;
    static constexpr int MaxWidth = 20'000; // the spectrogram computes one FFT per pixel column
    static constexpr int DefaultWidth = 2400;
    static constexpr int MaxSeconds = 3600; // a range past an hour is a typo, not a demo
    static constexpr int MinSpanMs = 100;

    std::string scriptPath; // empty: <dataDir>/script.txt
    static constexpr const char* DefaultDataDir = "data";
    std::string dataDir = DefaultDataDir;
    std::optional<int> fromMs; // default 0
    std::optional<int> toMs;   // default: the script's end time
    int width = DefaultWidth;
    std::string pngFile; // with svgFile empty too: syncplot.png
    std::string svgFile;
    std::string trackFile; // empty: <dataDir>/audio/<the script's song>
    std::string cuesFile;  // empty: <dataDir>/cues.txt
    // Flash reports of sorrelvane-capture, one row each in this order (say the demo at 30 fps
    // and its opening at 240); a third is refused, as more rows would crowd out the triggers.
    static constexpr int MaxFlashReports = 2;
    std::vector<std::string> flashFiles;
    bool help = false;

    // Reads the arguments after the program name. On failure answers nothing and sets error.
    static std::optional<PlotOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();

    std::string script() const;
    std::string cues() const;
};

} // namespace syncplot
