// CommandLine: what the demo was asked to do from its command line. Without options it is the
// viewer's program: the setup dialog, then the demo. The options are for makers and launchers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace democore {

class CommandLine {
public:
    static constexpr int MinSize = 64;
    static constexpr int MaxSize = 16384;

    struct Size {
        int width = 0;
        int height = 0;
    };

    bool help = false;
    bool version = false;
    bool developer = false;          // developer mode whatever the script says
    std::string dataDir;             // --data DIR
    std::optional<Size> windowed;    // --windowed WxH: no dialog, this window, sound on
    std::optional<int> startMs;      // --start SEC (with --developer)

    // Reads the arguments after the program name; on failure answers nothing and sets error.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);

    static const char* usage();
};

} // namespace democore
