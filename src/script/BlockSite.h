// BlockSite: where a trigger block in force stands in the script, so a line can be added to it
// even when it holds no trigger yet.
#pragma once

#include <string>

namespace democore {

struct BlockSite {
    std::string name;
    int headerLine = 0;
    int openLine = 0;   // the "{" line; 0 when the block never opened
    int closeLine = 0;  // the "}" line; 0 when the file ended first
};

} // namespace democore
