#include "scenes/kit/SceneText.h"

#include "core/DataPaths.h"
#include "core/Log.h"

#include <filesystem>
#include <fstream>

namespace democore {

std::vector<std::string> SceneText::load(const std::string& scene, std::size_t count)
{
    return loadFile(DataPaths::sceneText(scene), count);
}

std::vector<std::string> SceneText::loadFile(const std::string& path, std::size_t count)
{
    std::vector<std::string> lines;
    std::error_code error;
    // A folder of that name reads as a missing file.
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, error))
        in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        Log::write("cannot read text file ", path, "!");
        lines.resize(count);
        return lines;
    }
    std::string line;
    while (lines.size() < count && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        lines.push_back(line);
    }
    if (lines.size() < count) {
        Log::write("text file ", path, " has only ", lines.size(), " of ", count, " lines!");
        lines.resize(count);
    }
    return lines;
}

} // namespace democore
