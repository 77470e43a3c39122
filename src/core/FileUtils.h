// File utilities: the only way loaders touch the file system or split their text.
// Paths may use either separator; "data\graphics\" and "data/graphics/" name the same folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace democore {

// The most a text file of the data set (script, font description, mesh, shader) may hold; a
// larger one is refused like a missing file rather than read into memory.
constexpr std::size_t MaxTextFileBytes = std::size_t{64} << 20;

// The whole content of a regular file. Nothing when the path is missing, a folder, a device or
// unreadable, and nothing (with one log line) when the file holds more than maxBytes.
std::optional<std::string> readFileContents(const std::string& path, std::size_t maxBytes);

// Fills names with the files (not folders) of a directory, lower-cased and in name order.
// With appendWildcard the pattern is directory + "*"; otherwise the last part of directory may
// hold a wildcard pattern ("data/shaders/*.vs"), matched the way Windows matches it.
void listDirectory(const std::string& directory, std::vector<std::string>& names, bool appendWildcard);

// Appends the lines of a text file; a final line terminator yields one last empty line. What
// readFileContents refuses counts as a file that cannot be opened.
bool readLines(const std::string& path, std::vector<std::string>& lines, bool lowerCase);
// The same over text already in memory: every line feed ends a line, a CR before it is dropped.
void splitLines(std::string_view text, std::vector<std::string>& lines, bool lowerCase);

// Appends the whitespace-separated words of text.
void splitWords(const std::string& text, std::vector<std::string>& words);

// Writes each line followed by a newline; false when the file cannot be opened or a write fails.
bool writeLines(const std::string& path, const std::vector<std::string>& lines);

// Writes bytes to a temporary file beside path and renames it over path, so a reader (or a crash)
// sees the old file or the new one, never half of either. The file keeps the old one's permission
// bits. False, with one log line saying why, when any step fails; path is then untouched.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Turns Windows separators into the platform's.
std::string nativePath(const std::string& path);

// Windows-style wildcard match of a file name against a pattern with '*' and '?'.
bool wildcardMatch(const std::string& pattern, const std::string& name);

std::string toLower(std::string text);

} // namespace democore
