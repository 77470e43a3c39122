// Script dump: writes the parameter store and the texture settings back out in script syntax,
// for inspecting tuned values or starting a new script from them. Blend modes cannot be written.
#pragma once

#include <string>
#include <vector>

namespace democore {

class ParamNamespace;
struct TextureSettings;

// Writes every namespace and every texture setting to path. True even when the file could not
// be written.
bool dumpScript(const std::string& path);

// Appends the block of one namespace, followed by two empty lines.
void dumpNamespace(const std::string& name, const ParamNamespace& space, std::vector<std::string>& lines);

// Appends the block of one texture's settings.
void dumpTextureSettings(const std::string& name, const TextureSettings& settings, std::vector<std::string>& lines);

} // namespace democore
