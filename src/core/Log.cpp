#include "core/Log.h"

#include <cstdio>
#include <fstream>

namespace democore {

namespace {

struct LogFile {
    std::ofstream file;
    std::string path = "log.txt";
    bool placed = false;
};

LogFile& logSink()
{
    static LogFile sink;
    return sink;
}

// Opened and truncated at the first line unless the program placed it first (an installed run
// logs to the state folder, and --help or --version leave no log behind). A failed open leaves
// a stream that silently drops writes.
std::ofstream& logFile()
{
    LogFile& sink = logSink();
    if (!sink.placed)
        Log::openFile("log.txt");
    return sink.file;
}

std::ostream* redirected = nullptr;

} // namespace

std::ostream& Log::stream()
{
    return redirected ? *redirected : static_cast<std::ostream&>(logFile());
}

std::string Log::formatStamp(std::time_t utc)
{
    std::tm parts{};
    gmtime_r(&utc, &parts);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d-%02d-%02d %02d:%02d:%02d     ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buffer;
}

std::ostream& Log::stamp()
{
    std::ostream& out = stream();
    out << formatStamp(std::time(nullptr));
    return out;
}

void Log::line(const std::string& message)
{
    stamp() << message << '\n' << std::flush;
}

void Log::unstamped(const std::string& message)
{
    stream() << message << '\n' << std::flush;
}

void Log::openFile(const std::string& path)
{
    LogFile& sink = logSink();
    sink.placed = true;
    sink.path = path;
    if (sink.file.is_open())
        sink.file.close();
    sink.file.clear();
    if (!path.empty())
        sink.file.open(path, std::ios::out | std::ios::trunc);
}

std::string Log::filePath()
{
    return logSink().path;
}

void Log::redirect(std::ostream* target)
{
    redirected = target;
}

} // namespace democore
