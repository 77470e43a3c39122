// The composition check's list (sizes.txt): two window sizes of one shape, a rate, then one
// moment a line with the time its short run starts.
#pragma once

#include "KeyFrames.h"

#include <sstream>
#include <string>
#include <vector>

namespace golden {

struct SizeFrame {
    KeyFrame frame;
    int fromMs = 0;
};

inline void PrintTo(const SizeFrame& size, std::ostream* out) { PrintTo(size.frame, out); }

struct SizeFrameList {
    std::string small;
    std::string large;
    int fps = 0;
    std::vector<SizeFrame> frames;

    static SizeFrameList read(const std::string& path)
    {
        SizeFrameList list;
        readListLines(path, [&list](const std::string& first, std::istringstream& words) {
            if (first == "small") {
                words >> list.small;
            } else if (first == "large") {
                words >> list.large;
            } else if (first == "fps") {
                words >> list.fps;
            } else {
                SizeFrame size;
                std::string from = "0";
                words >> from;
                size.frame.ms = listMs(first);
                size.fromMs = listMs(from);
                std::getline(words >> std::ws, size.frame.what);
                list.frames.push_back(size);
            }
        });
        return list;
    }
};

} // namespace golden
