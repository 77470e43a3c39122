#include "scenes/kit/SceneText.h"

#include "core/DataPaths.h"
#include "core/FileUtils.h"
#include "core/Log.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace democore {

namespace {

constexpr std::size_t MaxSceneTextBytes = 64 * 1024;

} // namespace

std::vector<std::string> SceneText::load(const std::string& scene, std::size_t count)
{
    return loadFile(DataPaths::sceneText(scene), count);
}

std::vector<std::string> SceneText::loadFile(const std::string& path, std::size_t count)
{
    std::vector<std::string> lines;
    // Scene texts are a few short lines; a larger file is refused like a missing one.
    const std::optional<std::string> text = readFileContents(path, MaxSceneTextBytes);
    if (!text) {
        Log::write("cannot read text file ", path, "!");
        lines.resize(count);
        return lines;
    }
    return fromText(path, *text, count);
}

std::vector<std::string> SceneText::fromText(const std::string& name, std::string_view text, std::size_t count)
{
    std::vector<std::string> lines;
    // Lines as getline cuts them: a final line feed ends the last line rather than opening another.
    for (std::size_t start = 0; start < text.size() && lines.size() < count;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        lines.push_back(std::move(line));
    }
    if (lines.size() < count) {
        Log::write("text file ", name, " has only ", lines.size(), " of ", count, " lines!");
        lines.resize(count);
    }
    return lines;
}

} // namespace democore
