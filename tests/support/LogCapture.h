// Captures what is logged while it lives, so tests can compare exact log lines.
#pragma once

#include "core/Log.h"

#include <sstream>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() { democore::Log::redirect(&buffer); }
    ~LogCapture() { democore::Log::redirect(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return buffer.str(); }

    // The logged lines with the 24-character time stamp removed where one is present.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> lines;
        std::istringstream in(buffer.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(stripStamp(line));
        return lines;
    }

    bool contains(const std::string& message) const
    {
        for (const auto& line : messages())
            if (line == message)
                return true;
        return false;
    }

    void clear() { buffer.str(""); }

    static std::string stripStamp(const std::string& line)
    {
        // "YYYY-MM-DD HH:MM:SS     " is 24 characters for four-digit years.
        if (line.size() >= 24 && line[4] == '-' && line[7] == '-' && line[10] == ' ' && line[13] == ':' &&
            line.compare(19, 5, "     ") == 0)
            return line.substr(24);
        return line;
    }

private:
    std::ostringstream buffer;
};
