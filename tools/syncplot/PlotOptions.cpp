#include "PlotOptions.h"

#include <charconv>
#include <cmath>
#include <set>

namespace syncplot {

namespace {

bool parseSeconds(const std::string& text, int& ms)
{
    // Plain decimals only: "1e3" is more likely a slip than a thousand seconds.
    if (text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    double seconds = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds < 0.0 ||
        seconds > PlotOptions::MaxSeconds)
        return false;
    ms = static_cast<int>(std::llround(seconds * 1000.0));
    return true;
}

bool parseWidth(const std::string& text, int& width)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < PlotOptions::MinWidth ||
        value > PlotOptions::MaxWidth)
        return false;
    width = value;
    return true;
}

} // namespace

std::optional<PlotOptions> PlotOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    PlotOptions options;
    std::set<std::string> seen;
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::optional<PlotOptions>{};
    };
    static const std::set<std::string> known{"--script", "--data", "--from", "--to", "--width",
                                             "--png",    "--svg",  "--track", "--cues"};

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "-h" || name == "--help") {
            options.help = true;
            continue;
        }
        if (name.rfind("--", 0) != 0)
            return fail("unexpected argument \"" + name + "\"");
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.erase(eq);
        }
        if (!known.count(name))
            return fail("unknown option " + name);
        if (!seen.insert(name).second)
            return fail(name + " given twice");
        if (!inlineValue && i + 1 >= args.size())
            return fail(name + " needs a value");
        const std::string value = inlineValue ? *inlineValue : args[++i];

        if (name == "--from" || name == "--to") {
            int ms = 0;
            if (!parseSeconds(value, ms))
                return fail(name + " needs a time in seconds from 0 to " + std::to_string(MaxSeconds) + ", got \"" +
                            value + "\"");
            (name == "--from" ? options.fromMs : options.toMs) = ms;
        } else if (name == "--width") {
            if (!parseWidth(value, options.width))
                return fail("--width needs a whole number of pixels from " + std::to_string(MinWidth) + " to " +
                            std::to_string(MaxWidth) + ", got \"" + value + "\"");
        } else if (value.empty()) {
            return fail(name + " needs a value");
        } else if (name == "--script") {
            options.scriptPath = value;
        } else if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--png") {
            options.pngFile = value;
        } else if (name == "--svg") {
            options.svgFile = value;
        } else if (name == "--track") {
            options.trackFile = value;
        } else {
            options.cuesFile = value;
        }
    }
    if (options.fromMs && options.toMs && *options.toMs - *options.fromMs < MinSpanMs)
        return fail("--to must lie at least " + std::to_string(MinSpanMs) + " ms after --from");
    if (options.pngFile.empty() && options.svgFile.empty())
        options.pngFile = "syncplot.png";
    return options;
}

const char* PlotOptions::usage()
{
    return "Usage: sorrelvane-syncplot [options]\n"
           "Draws the demo's timeline (scenes, beat grid, events, trigger lists) over the soundtrack's\n"
           "waveform and spectrogram and the cue sheet's sections and phases, into a PNG and/or an SVG.\n"
           "Every event edge and trigger more than one 60 Hz frame off a beat is marked and listed.\n"
           "\n"
           "  --script PATH  the script to read (default: DIR/script.txt)\n"
           "  --data DIR     the data directory (default: data)\n"
           "  --from SEC     start of the range in seconds (default: 0)\n"
           "  --to SEC       end of the range in seconds (default: the script's end time)\n"
           "  --width PX     image width, 100 to 20000 (default: 2400)\n"
           "  --png FILE     write a PNG (default: syncplot.png when no --svg is given)\n"
           "  --svg FILE     write an SVG\n"
           "  --track FILE   the soundtrack (default: DIR/audio/ and the script's song)\n"
           "  --cues FILE    the cue sheet (default: DIR/cues.txt)\n"
           "  --help         show this text\n"
           "\n"
           "Exit status: 0 done, 1 the script could not be read or an image not written, 2 bad arguments.\n";
}

std::string PlotOptions::script() const
{
    return scriptPath.empty() ? dataDir + "/script.txt" : scriptPath;
}

std::string PlotOptions::cues() const
{
    return cuesFile.empty() ? dataDir + "/cues.txt" : cuesFile;
}

} // namespace syncplot
