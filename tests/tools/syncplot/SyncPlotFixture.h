// A small demo data set for the sync plot tests: a four-second script at 120 bpm, a sine track
// and a cue sheet, written under data/ in the test's scratch folder.
#pragma once

#include "audio/AudioFixtures.h"

#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace syncplottest {

// Beats every 500 ms. With offBeat, event "late" starts 30 ms after a beat (and ends on one)
// and trigger "hits" fires 20 ms after one; without, both sit on beats.
inline std::string script(bool offBeat)
{
    return std::string("config\n{\n\tsong = fixture.wav\n\tendtime = 4000\n}\n"
                       "bpm music\n{\n\tbpm = 120\n\toffset = 0\n}\n"
                       "event onbeat\n{\n\ttime = 2000\n\tlength = 1000\n}\n"
                       "event late\n{\n\ttime = ") +
           (offBeat ? "1030\n\tlength = 470" : "1000\n\tlength = 500") +
           "\n}\n"
           "trigger hits\n{\n\t500 100\n\t" +
           (offBeat ? "1520" : "1500") + " 100\n\t3000 100\n}\n";
}

inline const char* cues()
{
    return "tempo 120\noffset 0\nlength 4000\nend 4000\n"
           "section  intro   0 2000  first half\n"
           "section  main 2000 2000\n"
           "phase    intro.a 0 1000\n"
           "phase    intro.b 1000 1000\n";
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// data/script.txt, data/audio/fixture.wav (4 s of a 440 Hz sine, 8 kHz mono) and data/cues.txt.
inline void writeDataSet(bool offBeat)
{
    writeText("data/script.txt", script(offBeat));
    writeText("data/cues.txt", cues());
    std::filesystem::create_directories("data/audio");
    audiotest::writeFile("data/audio/fixture.wav",
                         audiotest::encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 4 * 8000,
                                           audiotest::sine(440.0f, 0.5f, 8000)));
}

} // namespace syncplottest
