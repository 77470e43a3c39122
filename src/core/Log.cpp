#include "core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace democore {

namespace {

struct LogFile {
    std::ofstream file;
    std::string path = "log.txt";
    bool placed = false;
    bool gaveUp = false; // a write failed: the file is closed and stays so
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

// A write that failed leaves the stream failed; from then on nothing more is written, and the
// one line saying so goes where it can still be read.
void checkLogFile(int error)
{
    LogFile& sink = logSink();
    if (sink.gaveUp || !sink.file.is_open() || sink.file.good())
        return;
    sink.gaveUp = true;
    sink.file.close();
    std::fprintf(stderr, "sorrelvane: cannot write the log %s any more (%s), going on without it\n", sink.path.c_str(),
                 error ? std::strerror(error) : "write failed");
}

} // namespace

std::ostream& Log::stream()
{
    if (redirected)
        return *redirected;
    std::ofstream& file = logFile();
    checkLogFile(0);
    return file;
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
    errno = 0;
    stamp() << message << '\n' << std::flush;
    if (!redirected)
        checkLogFile(errno);
}

void Log::warn(const std::string& message)
{
    line(message);
    std::fprintf(stderr, "sorrelvane: %s\n", message.c_str());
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
    sink.gaveUp = false;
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
