#include "core/Log.h"

#include <cstdio>
#include <fstream>

namespace democore {

namespace {

std::ofstream& logFile()
{
    // Opened once and truncated; a failed open leaves a stream that silently drops writes.
    static std::ofstream file("log.txt", std::ios::out | std::ios::trunc);
    return file;
}

std::ostream* redirected = nullptr;

// Open the file during static initialisation, before anything else can log.
const bool openedAtStart = (logFile(), true);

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

void Log::redirect(std::ostream* target)
{
    redirected = target;
}

} // namespace democore
