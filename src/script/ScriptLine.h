// ScriptLine: one prepared line of the script with its physical line number, for error messages,
// and where its raw text stands in the file, so a token can be traced back to its bytes.
#pragma once

#include <cstddef>
#include <string>

namespace democore {

struct ScriptLine {
    int lineNumber = 0;  // 1-based line in the file
    std::string text;    // lower-cased, ';' and TAB removed
    std::size_t rawStart = 0;   // byte offset of the line in the file
    std::size_t rawLength = 0;  // its bytes without the line ending
};

} // namespace democore
