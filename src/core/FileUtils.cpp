#include "core/FileUtils.h"

#include "core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace democore {

namespace fs = std::filesystem;

std::string toLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string nativePath(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    // Loaders ask for the lower-cased names of the listing; find the file as it is spelled on disk.
    std::error_code error;
    if (result.empty() || fs::exists(result, error))
        return result;
    const fs::path wanted(result);
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    const std::string name = toLower(wanted.filename().string());
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (toLower(it->path().filename().string()) == name)
            return (wanted.has_parent_path() ? folder / it->path().filename() : it->path().filename()).string();
    return result;
}

namespace {

bool globMatch(const char* pattern, const char* name)
{
    // Iterative '*' / '?' matcher with backtracking to the last star.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '?' || (*pattern != '*' && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                                       std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

} // namespace

bool wildcardMatch(const std::string& pattern, const std::string& name)
{
    if (globMatch(pattern.c_str(), name.c_str()))
        return true;
    // Windows also matches "*.ext" against the short 8.3 form of a name, so "*.vs" lists
    // "a.vs.bak" too: an extension pattern matches wherever ".ext" is followed by another dot.
    const auto dot = pattern.rfind('.');
    if (dot != std::string::npos && pattern.find_first_of("*?", dot) == std::string::npos) {
        const std::string stem = pattern.substr(0, dot);
        const std::string ext = toLower(pattern.substr(dot)) + ".";
        const std::string lowered = toLower(name);
        for (auto at = lowered.find(ext); at != std::string::npos; at = lowered.find(ext, at + 1))
            if (globMatch(stem.c_str(), name.substr(0, at).c_str()))
                return true;
    }
    return false;
}

void listDirectory(const std::string& directory, std::vector<std::string>& names, bool appendWildcard)
{
    names.clear();
    const std::string pattern = nativePath(appendWildcard ? directory + "*" : directory);
    const auto slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);

    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (entry.is_directory(typeError))
            continue;
        const std::string name = entry.path().filename().string();
        if (wildcardMatch(mask, name))
            names.push_back(toLower(name));
    }
    // The file system's order is not stable; loaders register in listing order.
    std::sort(names.begin(), names.end());
}

std::optional<std::string> readFileContents(const std::string& path, std::size_t maxBytes)
{
    const std::string native = nativePath(path);
    // A folder opens as a stream on Linux and a device never ends: only regular files are read.
    std::error_code error;
    if (!fs::is_regular_file(native, error))
        return std::nullopt;
    std::ifstream in(native, std::ios::in | std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read in pieces rather than trusting the reported size, which may change or lie.
    std::string text;
    std::string piece(std::size_t{1} << 16, '\0');
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > maxBytes - std::min(maxBytes, text.size())) {
            Log::write("file ", path, " is larger than ", maxBytes, " bytes, not read");
            return std::nullopt;
        }
        text.append(piece.data(), got);
    }
    if (in.bad())
        return std::nullopt;
    return text;
}

bool readLines(const std::string& path, std::vector<std::string>& lines, bool lowerCase)
{
    const auto text = readFileContents(path, MaxTextFileBytes);
    if (!text) {
        Log::write("Could not open file ", path, "for reading");
        return false;
    }
    splitLines(*text, lines, lowerCase);
    return true;
}

void splitLines(std::string_view text, std::vector<std::string>& lines, bool lowerCase)
{
    // Every line feed ends a line, so a final one leaves an empty last line (and an empty file one).
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lowerCase)
            line = toLower(line);
        lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

void splitWords(const std::string& text, std::vector<std::string>& words)
{
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(nativePath(path), std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    // A write that fails (a full disk, a size limit) ends the file there.
    for (const auto& line : lines)
        if (!(out << line << '\n' << std::flush))
            return false;
    return true;
}

} // namespace democore

namespace democore {

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    const fs::path target(nativePath(path));
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Hidden and beside the file, so the rename stays on one file system and a folder watch that
    // passes over hidden files sees only the rename.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::write("cannot write ", path, ": no temporary file (", std::strerror(errno), ")");
        return false;
    }
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::write("cannot write ", path, " (", std::strerror(written ? errno : writeError), ")");
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        Log::write("cannot replace ", path, " (", std::strerror(errno), ")");
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace democore
