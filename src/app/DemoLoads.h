// The loads the Demo delegates to other modules, at the start and on every reload: the script
// (with its config block), the shaders, and the script dump.
#pragma once

#include "script/ScriptConfig.h"

#include <optional>
#include <string>

namespace democore {

class LoadProblems;

// Reads the script into the parameter store, the sync data, the texture and mesh stores (the
// resource blocks) and the configuration held by System. Parse errors also go to problems.
void loadScript(const std::string& path, LoadProblems* problems = nullptr);

// Puts the keys the config block set into System.
void applyConfig(const ScriptConfig& config);

// Releases every shader program and loads them all again; their errors also go to problems.
void reloadShaders(LoadProblems* problems = nullptr);

// Writes the parameters and texture settings in script syntax.
void dumpScriptTo(const std::string& path);

} // namespace democore
