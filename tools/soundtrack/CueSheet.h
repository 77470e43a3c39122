// The sync moments of the track, written as a small text file for the demo's script: tempo,
// sections, phases, accents, and the suggested events and trigger-list entries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace soundtrack {

class CueSheet {
public:
    struct Cue {
        std::string kind; // section, phase, bar, accent, event, trigger
        std::string name;
        int timeMs = 0;
        int lengthMs = 0;
        std::string note;
    };

    // What a read takes in: a file of at most this many bytes and this many cue lines.
    static constexpr std::size_t MaxFileBytes = std::size_t{1} << 20;
    static constexpr std::size_t MaxCues = 10'000;
    // A tempo outside this range is no demo's: the beat it gives must fit the header's whole
    // milliseconds.
    static constexpr double MinTempo = 1.0;
    static constexpr double MaxTempo = 1000.0;

    void setTempo(double bpm, int offsetMs, int lengthMs, int endMs);
    void add(std::string kind, std::string name, int timeMs, int lengthMs, std::string note = {});
    const std::vector<Cue>& cues() const { return entries; }
    double bpm() const { return tempo; }
    int offsetMs() const { return offset; }
    int lengthMs() const { return length; }
    int endMs() const { return end; }

    std::string toText() const;
    bool write(const std::string& path) const;

    // Reads what toText writes (comments and blank lines are passed over). A line it cannot
    // read fails the whole sheet, with the line number in error.
    static std::optional<CueSheet> fromText(const std::string& text, std::string& error);
    static std::optional<CueSheet> read(const std::string& path, std::string& error);

private:
    double tempo = 120.0;
    int offset = 0;
    int length = 0;
    int end = 0;
    std::vector<Cue> entries;
};

} // namespace soundtrack
