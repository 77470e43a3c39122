// Cue sheet text: header keys, then one whitespace-separated line per cue in the order added.
#include "CueSheet.h"

#include "core/TextParse.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>

namespace soundtrack {

namespace {

// Succeeds only if from_chars consumes the whole string, so "-20" passes while "12ms", "1.5" and
// "+3" fail. A false result can still leave `out` changed: "12ms" stores 12 before the leftover
// "ms" is noticed.
bool readInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Same whole-string rule as readInt. The isfinite test is needed because from_chars also accepts
// "inf" and "nan".
bool readDouble(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

} // namespace

void CueSheet::setTempo(double bpm, int offsetMs, int lengthMs, int endMs) {
    tempo = bpm;
    offset = offsetMs;
    length = lengthMs;
    end = endMs;
}

void CueSheet::add(std::string kind, std::string name, int timeMs, int lengthMs, std::string note) {
    entries.push_back({std::move(kind), std::move(name), timeMs, lengthMs, std::move(note)});
}

// Every preamble line starts with '#', so fromText drops it and reads back just the header keys
// and cues. The beat length is cut to whole milliseconds: 120 bpm gives 60000 / 120 = 500, 128 bpm
// gives 468.
std::string CueSheet::toText() const {
    std::ostringstream out;
    out << "# Sorrelvane cue sheet for data/audio/sorrelvane.ogg, written by `sorrelvane-soundtrack cues`.\n"
           "# All times are demo milliseconds; the music is the clock. One beat = "
        << static_cast<int>(60000.0 / tempo) << " ms, bars of four beats.\n"
           "#\n"
           "# Header lines: tempo <bpm>, offset <ms>, length <ms of audio>, end <ms where the music has faded out>.\n"
           "# Cue lines:    <kind> <name> <time_ms> <length_ms> [note]\n"
           "#   section  a scene of the demo and its span\n"
           "#   phase    a musical part inside a section\n"
           "#   bar      a bar shorter than four beats\n"
           "#   accent   a musical hit worth syncing to\n"
           "#   event    suggested script event: event <name> { time = <time_ms> length = <length_ms> }\n"
           "#   trigger  one line of the suggested trigger list <name>: <time_ms> <length_ms>\n";
    // The shortest text that reads back as the same number, so a sheet read and written again
    // keeps its tempo.
    out << "tempo " << democore::TextParse::shortest(tempo) << "\n";
    out << "offset " << offset << "\n";
    out << "length " << length << "\n";
    out << "end " << end << "\n";
    std::string lastKind;
    for (const Cue& cue : entries) {
        // lastKind starts empty, so the first cue is set off from the header too. Cues are not
        // sorted, so a kind that comes back later starts a new block.
        if (cue.kind != lastKind) out << "\n";
        lastKind = cue.kind;
        // setw pads but never truncates, so the explicit spaces keep the fields apart when a name
        // is longer than 22 characters. Kind and name are read back as single words and must
        // contain no whitespace.
        out << std::left << std::setw(8) << cue.kind << ' ' << std::setw(22) << cue.name << ' ' << std::right
            << std::setw(6) << cue.timeMs << ' ' << std::setw(6) << cue.lengthMs;
        if (!cue.note.empty()) out << "  " << cue.note;
        out << "\n";
    }
    return out.str();
}

// Binary mode keeps the '\n' line ends as they are on every platform. An existing file is
// replaced.
bool CueSheet::write(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    file << toText();
    return static_cast<bool>(file);
}


// Parses into a local sheet that is returned only once every line has passed, so one bad line
// yields no sheet at all. Header keys may come in any order or be left out, and a repeated key
// overwrites the earlier value.
std::optional<CueSheet> CueSheet::fromText(const std::string& text, std::string& error)
{
    static const std::set<std::string> kinds{"section", "phase", "bar", "accent", "event", "trigger"};
    CueSheet sheet;
    std::istringstream in(text);
    int number = 0;
    // Captures `number` by reference, so the message names the line being parsed when it is
    // called.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return std::optional<CueSheet>{};
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        // A '#' starts a comment anywhere in a line, including inside a cue's note.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word;
        // Blank and comment-only lines are skipped here, after being counted, so reported line
        // numbers match the file.
        if (!(words >> word))
            continue;
        std::string a, b, c;
        if (word == "tempo" || word == "offset" || word == "length" || word == "end") {
            // The second extraction has to fail: "tempo 120 130" is rejected, not read as 120.
            if (!(words >> a) || (words >> b))
                return fail(word + " needs one value");
            bool good = true;
            if (word == "tempo")
                good = readDouble(a, sheet.tempo) && sheet.tempo >= MinTempo && sheet.tempo <= MaxTempo;
            else
                good = readInt(a, word == "offset" ? sheet.offset : word == "length" ? sheet.length : sheet.end);
            if (!good)
                return fail("bad " + word + " \"" + a + "\"");
            continue;
        }
        if (!kinds.count(word))
            return fail("unknown line \"" + word + "\"");
        Cue cue;
        cue.kind = word;
        if (!(words >> cue.name >> a >> b))
            return fail(word + " needs a name, a time and a length");
        // A negative time is accepted, as is a length of zero; only a negative length is refused.
        if (!readInt(a, cue.timeMs) || !readInt(b, cue.lengthMs) || cue.lengthMs < 0)
            return fail("bad time or length in " + word + " " + cue.name);
        // The note is the rest of the line and may contain spaces. Without one, getline fails and
        // leaves it empty, which is fine because the stream is not tested again.
        std::getline(words >> std::ws, cue.note);
        // Checked before the push, so exactly MaxCues cues still pass.
        if (sheet.entries.size() >= MaxCues)
            return fail("more than " + std::to_string(MaxCues) + " cues");
        sheet.entries.push_back(std::move(cue));
    }
    return sheet;
}

std::optional<CueSheet> CueSheet::read(const std::string& path, std::string& error)
{
    // A folder opens as a stream on Linux and reads as nothing: only regular files are read.
    std::error_code ec;
    std::ifstream file;
    // With `ec` passed, a missing path gives false instead of an exception and ends in the "cannot
    // open" error.
    if (std::filesystem::is_regular_file(path, ec))
        file.open(path, std::ios::binary);
    if (!file.is_open()) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::string text;
    // One byte over the limit is requested so that an oversized file can be told from one of
    // exactly MaxFileBytes, without reading more. Smaller files end in a short read, and gcount
    // gives the real size.
    text.resize(MaxFileBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > MaxFileBytes) {
        error = path + " is larger than " + std::to_string(MaxFileBytes) + " bytes";
        return std::nullopt;
    }
    auto sheet = fromText(text, error);
    if (!sheet)
        error = path + ": " + error;
    return sheet;
}

} // namespace soundtrack
