/*
 * Turns the argument list into a PlotOptions and fills in default paths. parse reads name and
 * value pairs: times and width are converted and range-checked here, while the text options go
 * through a table that maps names to members. Checks that need several options together wait until
 * the loop is done. script and cues work out their paths when called, so they follow dataDir as it
 * is then.
 */
#include "PlotOptions.h"

#include "core/ArgumentReader.h"
#include "core/ArgumentValues.h"
#include "core/TextOptionTable.h"

#include <set>

namespace syncplot {

namespace {

bool parseSeconds(const std::string& text, int& ms)
{
    // The order matters: ms is compared only once the text has been read as a time. The limit
    // itself, 3600 s, is accepted.
    return democore::ArgumentValues::seconds(text, ms) && ms <= PlotOptions::MaxSeconds * 1000;
}

bool parseWidth(const std::string& text, int& width)
{
    return democore::ArgumentValues::whole(text, PlotOptions::MinWidth, PlotOptions::MaxWidth, width);
}

} // namespace

std::optional<PlotOptions> PlotOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    PlotOptions options;
    // Sets the message and gives the empty result in one go, so a caller can write return
    // fail(...).
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::optional<PlotOptions>{};
    };
    // Options handled by their own branches below. A new one that is not plain text needs both an
    // entry here and a branch: without the entry it is refused as unknown, without the branch it
    // ends up at textOptions.read.
    static const std::set<std::string> known{"--from", "--to", "--width"};
    using Table = democore::TextOptionTable<PlotOptions>;
    // The member pointers say where a value is stored. --flash has no single member but a list,
    // with the most entries it may take and the words for its refusal.
    static const Table textOptions({{"--script", &PlotOptions::scriptPath},
                                    {"--data", &PlotOptions::dataDir},
                                    {"--png", &PlotOptions::pngFile},
                                    {"--svg", &PlotOptions::svgFile},
                                    {"--track", &PlotOptions::trackFile},
                                    {"--cues", &PlotOptions::cuesFile},
                                    {"--flash", nullptr, &PlotOptions::flashFiles,
                                     static_cast<std::size_t>(MaxFlashReports), "flash reports are drawn"}});

    democore::ArgumentReader reader(args);
    std::string name;
    while (reader.next(name, error, {"--help", "--flash"})) {
        if (name == "--help") {
            // Takes no value, so the loop goes on before one is read. The remaining arguments are
            // still parsed, and a mistake in them still fails the call.
            options.help = true;
            continue;
        }
        if (!known.count(name) && !textOptions.has(name))
            return fail("unknown option " + name);
        std::string value;
        if (!reader.value(value, error))
            return std::nullopt;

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
        } else if (!textOptions.read(name, value, options, error)) {
            return std::nullopt;
        }
    }
    // The loop ends both when the arguments run out and when the reader fails; only the error text
    // tells the two apart.
    if (!error.empty())
        return std::nullopt;
    // With one end missing the span depends on the script, so it cannot be checked here. From 1000
    // ms, an end of 1099 is refused and 1100 passes; an end before the start gives a negative span
    // and is refused too.
    if (options.fromMs && options.toMs && *options.toMs - *options.fromMs < MinSpanMs)
        return fail("--to must lie at least " + std::to_string(MinSpanMs) + " ms after --from");
    // Giving only --svg writes no PNG: the default applies when neither file was named.
    if (options.pngFile.empty() && options.svgFile.empty())
        options.pngFile = "syncplot.png";
    return options;
}

const char* PlotOptions::usage()
{
    // The width range and default are written out by hand and have to follow MinWidth, MaxWidth
    // and DefaultWidth when those change.
    return "Usage: sorrelvane-syncplot [options]\n"
           "Draws the demo's timeline (scenes, beat grid, events, trigger lists) over the soundtrack's\n"
           "waveform and spectrogram and the cue sheet's sections and phases, into a PNG and/or an SVG.\n"
           "Every event edge and trigger more than one 60 Hz frame off a beat is marked and listed.\n"
           "\n"
           "  --script PATH  the script to read (default: DIR/script.txt)\n"
           "  --data DIR     the data folder, or the folder holding it (default: ./data, else the\n"
           "                 installed one)\n"
           "  --from SEC     start of the range in seconds (default: 0)\n"
           "  --to SEC       end of the range in seconds (default: the script's end time)\n"
           "  --width PX     image width, 100 to 20000 (default: 2400)\n"
           "  --png FILE     write a PNG (default: syncplot.png when no --svg is given)\n"
           "  --svg FILE     write an SVG\n"
           "  --track FILE   the soundtrack (default: DIR/audio/ and the script's song)\n"
           "  --cues FILE    the cue sheet (default: DIR/cues.txt)\n"
           "  --flash FILE   a flash report (sorrelvane-capture --flash-report) drawn as a row of\n"
           "                 flash risk over time, beside the trigger lists; give it twice for two\n"
           "                 rows one under the other (say the demo at 30 fps and at 240 fps)\n"
           "  --help         show this text\n"
           "\n"
           "Exit status: 0 done, 1 the script could not be read or an image not written, 2 bad arguments,\n"
           "128 + N when signal N (SIGINT, SIGTERM, SIGHUP) stopped it.\n";
}

std::string PlotOptions::script() const
{
    // A given path is used as it stands and is not joined to dataDir; without one the default
    // folder yields "data/script.txt".
    return scriptPath.empty() ? dataDir + "/script.txt" : scriptPath;
}

std::string PlotOptions::cues() const
{
    return cuesFile.empty() ? dataDir + "/cues.txt" : cuesFile;
}

} // namespace syncplot
