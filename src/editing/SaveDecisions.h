// SaveDecisions: what to do about the script file, decided over bytes alone, and the writes.
// The file watch sees the demo's own save as a change like any other; comparing what is on disk
// with what was last read or written tells the two apart, so the own save neither restarts the
// scenes nor drops the history. Another program's change is a reload, or a conflict while there
// are unsaved edits. Unsaved edits left at exit go to a recovery file beside the script.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace democore {

class SaveDecisions {
public:
    enum class DiskChange {
        None,      // the file holds the bytes last read or written (the demo's own save among them)
        Reload,    // someone else changed (or removed) it, and nothing here is unsaved
        Conflict,  // someone else changed (or removed) it while there are unsaved edits
    };

    // onDisk: the file's bytes now, nothing when it cannot be read.
    static DiskChange onDiskChange(const std::optional<std::string>& onDisk, std::string_view lastKnown,
                                   bool unsavedEdits);

    // Where the unsaved document goes at exit: beside the script, "script.txt.recovered".
    static std::string recoveryPath(const std::string& scriptPath);

    // The script written whole through a temporary file renamed over it; false when it failed,
    // and the file is then as it was.
    static bool writeScript(const std::string& scriptPath, std::string_view bytes);
    // The unsaved document into the recovery file; false when that failed.
    static bool writeRecovery(const std::string& scriptPath, std::string_view bytes);
};

} // namespace democore
