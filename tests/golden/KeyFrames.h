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

// Test names and messages show the moment, not the struct's bytes.
inline void PrintTo(const KeyFrame& frame, std::ostream* out) { *out << frame.ms << " ms (" << frame.what << ")"; }

struct KeyFrameList {
    std::string size;
    int fps = 0;
    std::vector<KeyFrame> frames;

    static KeyFrameList read(const std::string& path)
    {
        KeyFrameList list;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            if (!(words >> first) || first[0] == '#')
                continue;
            if (first == "size") {
                words >> list.size;
            } else if (first == "fps") {
                words >> list.fps;
            } else {
                KeyFrame frame;
                frame.ms = static_cast<int>(std::stod(first) * 1000.0 + 0.5);
                std::getline(words >> std::ws, frame.what);
                list.frames.push_back(frame);
            }
        }
        return list;
    }
};

} // namespace golden
