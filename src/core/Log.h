// Log: the single text sink "log.txt" (in the working directory, or where the program puts it). Every line is a UTC stamp, five blanks, the message,
// a newline and a flush. Tests can point the sink at their own stream. A log file that cannot be
// written any more (a full disk, a size limit) is closed with one line on standard error, and the
// program runs on without it.
#pragma once

#include <ctime>
#include <ostream>
#include <sstream>
#include <string>

namespace democore {

class Log {
public:
    // The sink every line goes to: log.txt, or the stream set with redirect().
    static std::ostream& stream();

    // Writes the time-stamp prefix and returns the sink for the message.
    static std::ostream& stamp();

    // One whole stamped line: stamp, the pieces in order, newline, flush.
    template <typename... Parts>
    static void write(const Parts&... parts)
    {
        std::ostringstream text;
        (text << ... << parts);
        line(text.str());
    }
    static void line(const std::string& message);

    // A line that a viewer at a terminal must see too: stamped into the log, and on standard
    // error after "sorrelvane: ".
    static void warn(const std::string& message);

    // A line without the stamp (the developer timing marks use it).
    static void unstamped(const std::string& message);

    // "YYYY-MM-DD HH:MM:SS     " for a UTC time.
    static std::string formatStamp(std::time_t utc);

    // Puts the log file at path, truncated (an empty path drops every line). Without a call,
    // the first line opens log.txt in the working directory.
    static void openFile(const std::string& path);

    // Where the log file is (or would be opened): other files of a run go beside it.
    static std::string filePath();

    // Points the sink at another stream (nullptr restores the log file).
    static void redirect(std::ostream* target);
};

} // namespace democore
