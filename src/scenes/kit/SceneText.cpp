/*
 * Reads a scene's text file and picks out its shown lines, returning exactly count of them
 * whatever the file holds. load resolves the path, loadFile reads it under a size limit, and
 * fromText filters and pads, so callers may index up to count without checking.
 */
#include "scenes/kit/SceneText.h"

#include "core/DataPaths.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/TextLines.h"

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
    forEachTextLine(text, [&](std::string& line) {
        if (lines.size() == count)
            return false;
        // The blank test comes first, so line[0] exists when it is read. Only a '#' in the first
        // column marks a comment; an indented one is shown as text.
        if (line.find_first_not_of(" \t") != std::string::npos && line[0] != '#')
            lines.push_back(std::move(line));
        return true;
    });
    if (lines.size() < count) {
        Log::write("text file ", name, " has only ", lines.size(), " of ", count, " lines!");
        lines.resize(count);
    }
    return lines;
}

} // namespace democore
