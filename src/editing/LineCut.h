// LineCut: one whole line taken out of (or put into) a script document: its bytes exactly, where
// they stand, and the sites on it, so undo and redo put back what was there to the byte.
#pragma once

#include "script/RawSpan.h"

#include <cstddef>
#include <string>
#include <vector>

namespace democore {

struct LineCut {
    std::size_t offset = 0;  // where the bytes start in the document
    std::string bytes;       // the line with its ending (or, for a last line without one, the
                             // ending of the line before it and then the line)
    int line = 0;            // the line's number while it is in
    std::vector<std::size_t> sites;  // the sites on it...
    std::vector<RawSpan> spans;      // ...and their spans, from offset
};

} // namespace democore
