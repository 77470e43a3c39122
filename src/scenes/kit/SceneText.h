// SceneText: the lines a scene shows (poems, credits), read from data/text/<scene>.txt when the
// scene initialises, so makers change a line without rebuilding. The file is UTF-8 and keeps
// its case; blank lines (between stanzas) and lines starting with '#' are passed over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace democore {

class SceneText {
public:
    // Always count lines. A missing or unreadable file, or one with fewer lines, gets one log
    // line naming it and the missing lines stay empty; lines beyond count are ignored.
    static std::vector<std::string> load(const std::string& scene, std::size_t count);
    static std::vector<std::string> loadFile(const std::string& path, std::size_t count);
    // The same over a file already in memory; name stands for its path in log lines.
    static std::vector<std::string> fromText(const std::string& name, std::string_view text, std::size_t count);
};

} // namespace democore
