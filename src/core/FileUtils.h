// File utilities: the only way loaders touch the file system or split their text.
// Paths may use either separator; "data\graphics\" and "data/graphics/" name the same folder.
#pragma once

#include <string>
#include <vector>

namespace democore {

// Fills names with the files (not folders) of a directory, lower-cased and in name order.
// With appendWildcard the pattern is directory + "*"; otherwise the last part of directory may
// hold a wildcard pattern ("data/shaders/*.vs"), matched the way Windows matches it.
void listDirectory(const std::string& directory, std::vector<std::string>& names, bool appendWildcard);

// Appends the lines of a text file; a final line terminator yields one last empty line.
bool readLines(const std::string& path, std::vector<std::string>& lines, bool lowerCase);

// Appends the whitespace-separated words of text.
void splitWords(const std::string& text, std::vector<std::string>& words);

// Writes each line followed by a newline; false when the file cannot be opened.
bool writeLines(const std::string& path, const std::vector<std::string>& lines);

// Turns Windows separators into the platform's.
std::string nativePath(const std::string& path);

// Windows-style wildcard match of a file name against a pattern with '*' and '?'.
bool wildcardMatch(const std::string& pattern, const std::string& name);

std::string toLower(std::string text);

} // namespace democore
