// ScriptConfig: what the script's config block says about the run. A key the block leaves out
// stays empty, and whoever applies the config keeps its own value for it.
#pragma once

#include <optional>
#include <string>

namespace democore {

struct ScriptConfig {
    std::optional<bool> sound;
    std::optional<bool> developerMode;
    std::optional<std::string> song;
    std::optional<int> endTime;
    std::optional<int> jumpTime;
};

} // namespace democore
