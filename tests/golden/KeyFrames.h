// The golden frames' list (keyframes.txt): the capture size and rate, then one moment a line.
#pragma once

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

struct KeyFrame {
    int ms = 0;
    std::string what;
    // at_007500ms.png, as the capture program names a single frame.
    std::string fileName() const
    {
        const std::string digits = std::to_string(ms);
        return "at_" + std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits + "ms.png";
    }
};

// The lines of a list file that are neither blank nor comments: its first word, and the rest
// of the line to read on from.
template <typename Handle>
void readListLines(const std::string& path, Handle handle)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        if ((words >> first) && first[0] != '#')
            handle(first, words);
    }
}

// A moment in seconds as whole milliseconds.
inline int listMs(const std::string& seconds) { return static_cast<int>(std::stod(seconds) * 1000.0 + 0.5); }

// Test names and messages show the moment, not the struct's bytes.
inline void PrintTo(const KeyFrame& frame, std::ostream* out) { *out << frame.ms << " ms (" << frame.what << ")"; }

struct KeyFrameList {
    std::string size;
    int fps = 0;
    // The opening's flash check at a fast display's rate, from 0 to fastFlashSeconds.
    int fastFlashFps = 0;
    int fastFlashSeconds = 0;
    // Where the golden run's pieces start, in seconds as written: 0 and the "pieces" line.
    std::vector<std::string> pieceStarts{"0"};
    std::vector<KeyFrame> frames;

    static KeyFrameList read(const std::string& path)
    {
        KeyFrameList list;
        readListLines(path, [&list](const std::string& first, std::istringstream& words) {
            if (first == "size") {
                words >> list.size;
            } else if (first == "fps") {
                words >> list.fps;
            } else if (first == "fastflash") {
                words >> list.fastFlashFps >> list.fastFlashSeconds;
            } else if (first == "pieces") {
                for (std::string start; words >> start;)
                    list.pieceStarts.push_back(start);
            } else {
                KeyFrame frame;
                frame.ms = listMs(first);
                std::getline(words >> std::ws, frame.what);
                list.frames.push_back(frame);
            }
        });
        return list;
    }
};

} // namespace golden
