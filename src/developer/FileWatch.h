// FileWatch: tells which files of a few watched folders changed since it was last asked. The
// developer reload watches folders rather than files, because an editor's save-by-rename puts
// a new file in place of the one a file watch would follow.
#pragma once

#include <string>
#include <vector>

namespace democore {

class FileWatch {
public:
    // One change in a watched folder. folder is exactly as it was given to addFolder; an empty
    // name means changes were lost and anything in the folder may have changed.
    struct Change {
        std::string folder;
        std::string name;
    };

    virtual ~FileWatch() = default;

    // Starts watching a folder; false (and one log line) when it cannot be watched.
    virtual bool addFolder(const std::string& folder) = 0;

    // Appends what changed since the last poll. Never blocks.
    virtual void poll(std::vector<Change>& changes) = 0;
};

} // namespace democore
