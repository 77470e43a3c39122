// The sync moments of the track, written as a small text file for the demo's script: tempo,
// sections, phases, accents, and the suggested events and trigger-list entries.
#pragma once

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

    void setTempo(double bpm, int offsetMs, int lengthMs, int endMs);
    void add(std::string kind, std::string name, int timeMs, int lengthMs, std::string note = {});
    const std::vector<Cue>& cues() const { return entries; }
    double bpm() const { return tempo; }

    std::string toText() const;
    bool write(const std::string& path) const;

private:
    double tempo = 120.0;
    int offset = 0;
    int length = 0;
    int end = 0;
    std::vector<Cue> entries;
};

} // namespace soundtrack
