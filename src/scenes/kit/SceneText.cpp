#include "scenes/kit/SceneText.h"

#include "core/DataPaths.h"
#include "core/FileUtils.h"
#include "core/Log.h"

#include <optional>
#include <sstream>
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
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        if (lines.size() == count)
            break;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        lines.push_back(std::move(line));
    }
    if (lines.size() < count) {
        Log::write("text file ", path, " has only ", lines.size(), " of ", count, " lines!");
        lines.resize(count);
    }
    return lines;
}

} // namespace democore
