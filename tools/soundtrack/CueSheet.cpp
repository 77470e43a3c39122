// Cue sheet text: header keys, then one whitespace-separated line per cue in the order added.
#include "CueSheet.h"

#include <fstream>
#include <iomanip>
#include <sstream>

namespace soundtrack {

void CueSheet::setTempo(double bpm, int offsetMs, int lengthMs, int endMs) {
    tempo = bpm;
    offset = offsetMs;
    length = lengthMs;
    end = endMs;
}

void CueSheet::add(std::string kind, std::string name, int timeMs, int lengthMs, std::string note) {
    entries.push_back({std::move(kind), std::move(name), timeMs, lengthMs, std::move(note)});
}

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
    out << "tempo " << tempo << "\n";
    out << "offset " << offset << "\n";
    out << "length " << length << "\n";
    out << "end " << end << "\n";
    std::string lastKind;
    for (const Cue& cue : entries) {
        if (cue.kind != lastKind) out << "\n";
        lastKind = cue.kind;
        out << std::left << std::setw(8) << cue.kind << ' ' << std::setw(22) << cue.name << ' ' << std::right
            << std::setw(6) << cue.timeMs << ' ' << std::setw(6) << cue.lengthMs;
        if (!cue.note.empty()) out << "  " << cue.note;
        out << "\n";
    }
    return out.str();
}

bool CueSheet::write(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    file << toText();
    return static_cast<bool>(file);
}

} // namespace soundtrack
