#include "core/DemoStartup.h"

namespace democore {

// Wired to the dialog, script loader and shader manager as those land.
std::optional<WindowSetup> runSetupDialog()
{
    return WindowSetup{};
}

void loadScript(const std::string&) {}

void reloadShaders() {}

void dumpScriptTo(const std::string&) {}

} // namespace democore
