// ReloadScheduler: turns the file changes of the developer's watched folders into reloads. It
// knows which files matter (and passes over editors' temporary files), which reload each one
// needs, and waits for a save to settle: one reload once the folders have been quiet for a
// moment, or at the latest a fixed time after the first change, so a burst of saves or a
// save-by-rename gives one reload. Time is handed in; it reads no clock.
#pragma once

#include "developer/FileWatch.h"

#include <optional>
#include <string>
#include <vector>

namespace democore {

class ReloadScheduler {
public:
    // Ordered: a larger kind covers the smaller ones (the script reload also reloads shaders).
    enum class Kind { None, Shaders, ScriptAndScenes };

    struct Reload {
        Kind kind;
        // The changed file that called for this kind of reload.
        std::string path;
    };

    // A reload waits until the folders have been quiet this long...
    static constexpr int QuietMs = 150;
    // ...but never longer than this after the first change, so it lands within half a second.
    static constexpr int MaxDelayMs = 400;

    // The one file name in folder that calls for kind.
    void addFile(const std::string& folder, const std::string& name, Kind kind);
    // Every file in folder whose name ends in one of the suffixes calls for kind.
    void addFolder(const std::string& folder, std::vector<std::string> suffixes, Kind kind);

    // Which reload a change calls for; None for files that do not matter. A change with no name
    // (events were lost) calls for the largest kind any rule of its folder names.
    Kind classify(const FileWatch::Change& change) const;

    // A change seen at nowMs (milliseconds of any steady clock).
    void notice(const FileWatch::Change& change, int nowMs);
    // The reload to run now, once; nothing while changes are still settling or none are pending.
    std::optional<Reload> take(int nowMs);

    // Swap, backup and lock files of the common editors, and vim's write test file "4913".
    static bool isEditorTemporary(const std::string& name);

private:
    struct Rule {
        std::string folder;
        std::string name;
        std::vector<std::string> suffixes;
        Kind kind;
    };

    std::vector<Rule> rules_;
    Kind pending_ = Kind::None;
    std::string pendingPath_;
    int firstChangeMs_ = 0;
    int lastChangeMs_ = 0;
};

} // namespace democore
