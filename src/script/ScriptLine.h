// ScriptLine: one prepared line of the script with its physical line number, for error messages.
#pragma once

#include <string>

namespace democore {

struct ScriptLine {
    int lineNumber = 0;  // 1-based line in the file
    std::string text;    // lower-cased, ';' and TAB removed
};

} // namespace democore
