// Script dump: writes the parameter store back out in script syntax, followed by the blocks
// other folders add (the texture settings), for inspecting tuned values or starting a new
// script from them. Blend modes cannot be written.
#pragma once

#include <string>
#include <vector>

namespace democore {

class ParamNamespace;

// Writes every namespace, then moreBlocks, to path. True even when the file could not be written
// (that gets a line in the log and on standard error).
bool dumpScript(const std::string& path, const std::vector<std::string>& moreBlocks = {});

// Appends the block of one namespace, followed by two empty lines.
void dumpNamespace(const std::string& name, const ParamNamespace& space, std::vector<std::string>& lines);

} // namespace democore
