/*
 * Turns the command line into a CaptureOptions value, or into an error text that names the
 * offending option. Parsing has two stages: a loop reads and range-checks each option by itself,
 * then the combinations are checked once all of them are known, so the order of the options does
 * not matter. The result keeps times in milliseconds and the --at list sorted without duplicates,
 * which the capture code relies on.
 */
#include "CaptureOptions.h"

#include "core/ArgumentReader.h"
#include "core/ArgumentValues.h"
#include "core/TextOptionTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace capture {

namespace {

bool parseSeconds(const std::string& text, int& ms)
{
    return democore::ArgumentValues::seconds(text, ms);
}

bool parseWhole(const std::string& text, long min, long max, int& value)
{
    return democore::ArgumentValues::whole(text, min, max, value);
}

bool parseSize(const std::string& text, int& width, int& height)
{
    return democore::ArgumentValues::size(text, CaptureOptions::MinSize, CaptureOptions::MaxSize, width, height);
}

// The comparison is case-sensitive, so "clip.MP4" is refused. The path must also be longer than
// the extension, so a bare ".mp4" does not count.
bool hasVideoExtension(const std::string& path)
{
    for (const char* ext : {".mp4", ".mkv", ".mov"}) {
        const std::string e = ext;
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return false;
}

} // namespace

// Writes milliseconds as seconds without trailing zeros: 2000 gives "2", 1500 gives "1.5". Adding
// 1000 and cutting the first digit keeps leading zeros, so 2050 goes through "1050" and "050" to
// "2.05". The stripping loop ends because a non-zero remainder has a non-zero digit. Expects ms of
// zero or more.
std::string formatSeconds(int ms)
{
    std::ostringstream text;
    text << ms / 1000;
    if (int frac = ms % 1000; frac != 0) {
        std::string digits = std::to_string(1000 + frac).substr(1);
        while (digits.back() == '0')
            digits.pop_back();
        text << '.' << digits;
    }
    return text.str();
}

// Returns no value when the request is unusable, with the reason in error. Text options are stored
// through the member pointers of the table, the others by the branches below. A new option with a
// branch of its own must also be added to the known set, or it is refused as unknown.
std::optional<CaptureOptions> CaptureOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    CaptureOptions options;
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::optional<CaptureOptions>{};
    };

    using Table = democore::TextOptionTable<CaptureOptions>;
    static const Table textOptions({{"--frames", &CaptureOptions::framesDir},
                                    {"--video", &CaptureOptions::videoFile},
                                    {"--flash-report", &CaptureOptions::flashReport},
                                    {"--data", &CaptureOptions::dataDir}});
    democore::ArgumentReader reader(args);
    std::string name;
    while (reader.next(name, error, {"--at", "--help"})) {
        if (name == "--help") {
            // The loop goes on after --help, so a bad option later on the line is still reported.
            options.help = true;
            continue;
        }
        static const std::set<std::string> known{"--from", "--to", "--fps", "--size", "--at", "--timeline",
                                                 "--cold"};
        if (!known.count(name) && !textOptions.has(name))
            return fail("unknown option " + name);
        // Flags are handled before a value is read; otherwise they would swallow the next
        // argument.
        if (name == "--timeline" || name == "--cold") {
            if (reader.hasInlineValue())
                return fail(name + " takes no value");
            (name == "--timeline" ? options.timeline : options.cold) = true;
            continue;
        }
        std::string value;
        if (!reader.value(value, error))
            return std::nullopt;

        if (name == "--from" || name == "--to") {
            int ms = 0;
            if (!parseSeconds(value, ms))
                return fail(name + " needs a time in seconds from 0 to 86400, got \"" + value + "\"");
            if (name == "--from")
                options.fromMs = ms;
            else
                options.toMs = ms;
        } else if (name == "--fps") {
            if (!parseWhole(value, MinFps, MaxFps, options.fps))
                return fail("--fps needs a whole number from " + std::to_string(MinFps) + " to " +
                            std::to_string(MaxFps) + ", got \"" + value + "\"");
        } else if (name == "--size") {
            if (!parseSize(value, options.width, options.height))
                return fail("--size needs WIDTHxHEIGHT, each from " + std::to_string(MinSize) + " to " +
                            std::to_string(MaxSize) + ", got \"" + value + "\"");
        } else if (name == "--at") {
            // Splits the list at its commas: "1,2.5" yields "1" from position 0 and "2.5" from
            // position 2, where no comma follows and substr takes the rest. A trailing comma
            // yields an empty last item, which goes through parseSeconds like the others. Times
            // are appended, not replaced.
            std::size_t start = 0;
            while (true) {
                const auto comma = value.find(',', start);
                const std::string item = value.substr(start, comma == std::string::npos ? comma : comma - start);
                int ms = 0;
                if (!parseSeconds(item, ms))
                    return fail("--at needs times in seconds separated by commas, got \"" + value + "\"");
                options.atMs.push_back(ms);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        } else if (!textOptions.read(name, value, options, error)) {
            return std::nullopt;
        }
    }
    // The reader's loop ends both at the last argument and on an error, so only the error text
    // tells the two apart.
    if (!error.empty())
        return std::nullopt;
    // Help skips the checks below, which would otherwise demand an output.
    if (options.help)
        return options;

    const bool frames = !options.framesDir.empty();
    const bool video = !options.videoFile.empty();
    if (frames && video)
        return fail("--frames and --video cannot be combined");
    if (!frames && !video && options.flashReport.empty())
        return fail("say where the frames go: --frames DIR or --video FILE (or check them: --flash-report FILE)");
    if (video && !hasVideoExtension(options.videoFile))
        return fail("--video needs a file ending in .mp4, .mkv or .mov, got \"" + options.videoFile + "\"");
    if (video && (options.width % 2 != 0 || options.height % 2 != 0))
        return fail("a video needs an even width and height, got " + std::to_string(options.width) + "x" +
                    std::to_string(options.height));
    if (!options.atMs.empty()) {
        if (video)
            return fail("--at writes single PNG frames; use it with --frames DIR");
        if (options.toMs && options.flashReport.empty())
            return fail("--to with --at carries the flash count on past the last --at; it needs --flash-report FILE");
        // The set sorts the times and drops repeats: "3,1,3" becomes 1000 and 3000 ms. The front()
        // test below and the back() calls in Capture::plan depend on this order.
        std::set<int> unique(options.atMs.begin(), options.atMs.end());
        options.atMs.assign(unique.begin(), unique.end());
        // A cold run starts its grid at --from, so an earlier time would have no frame. Without
        // --cold the grid starts at 0 and such a time is allowed.
        if (options.cold && options.atMs.front() < options.fromMs)
            return fail("--at " + formatSeconds(options.atMs.front()) + " lies before --from " +
                        formatSeconds(options.fromMs));
    }
    // The end is not part of the range, so equal times would leave it empty.
    if (options.toMs && *options.toMs <= options.fromMs)
        return fail("--to must be later than --from");
    return options;
}

// Limits, defaults and exit status 3 are written out here as plain text, while parse uses MinFps,
// MaxFps, MinSize and MaxSize and Capture uses FlashRisk. Changing one of those values means
// changing this text by hand.
const char* CaptureOptions::usage()
{
    return "usage: sorrelvane-capture [--from SEC] [--to SEC] [--fps N] [--size WxH]\n"
           "                          (--frames DIR | --video FILE.mp4 | --flash-report FILE)\n"
           "                          [--data DIR] [--timeline] [--cold]\n"
           "       sorrelvane-capture --at SEC[,SEC...] [--from SEC] [--fps N] [--size WxH]\n"
           "                          --frames DIR [--flash-report FILE] [--data DIR] [--timeline] [--cold]\n"
           "\n"
           "Renders the demo offline at a fixed frame rate: the demo clock follows the frame\n"
           "number, so nothing depends on how fast the machine draws. Every frame before the\n"
           "first one asked for is run too, on the same grid from 0, with only the pictures that\n"
           "later frames read drawn: what comes out is what the whole run shows there.\n"
           "\n"
           "  --from SEC      first frame's time (default 0)\n"
           "  --to SEC        end of the range, not included (default: the script's end time)\n"
           "  --fps N         frames per second, 4 to 1000 (default 60)\n"
           "  --size WxH      frame size (default 1280x720)\n"
           "  --frames DIR    write frame_NNNNNN.png (numbered from 0) into DIR\n"
           "  --video FILE    encode .mp4/.mkv/.mov through ffmpeg with the script's song, cut\n"
           "                  to the range; an existing file is replaced\n"
           "  --at SEC,...    write only frames at these times, as at_NNNNNNms.png; the frames\n"
           "                  between them are run without drawing what nobody sees\n"
           "  --cold          start at --from with nothing before it: quicker, but the scenes'\n"
           "                  simulation, random numbers and feedback trails differ from the whole\n"
           "                  run's\n"
           "  --data DIR      the data set: a folder holding data/, or data/ itself; default ./data,\n"
           "                  else the installed one\n"
           "  --timeline      draw the developer timeline strip over every frame\n"
           "  --flash-report FILE\n"
           "                  count general and red flashes in every frame at --fps as the\n"
           "                  photosensitive-seizure rules (WCAG 2.3.1) do, print the verdict and\n"
           "                  write the report; with --at every frame from --from is drawn and\n"
           "                  counted, the second before --from too, to start the count, and with\n"
           "                  --to on past the last --at up to that time; status 3\n"
           "                  when a second flashes over too large an area\n"
           "  -h, --help      this text\n";
}

} // namespace capture
