/*
 * Small free functions that run the setup dialog, load or dump a script and rebuild the shaders,
 * each creating or fetching what it needs per call and keeping no state here.
 */
#include "DemoStartup.h"

#include "resources/ShaderManager.h"
#include "script/ScriptDump.h"
#include "script/ScriptLoader.h"
#include "System.h"
#include "window/SetupDialog.h"

#include <GL/glew.h>

namespace democore {

std::optional<WindowSetup> runSetupDialog()
{
    SetupDialog dialog;
    if (!dialog.run(System::instance().isDeveloperMode()))
        return std::nullopt;
    // Reached only after run() returned true; a false run gives nullopt and leaves the dialog's
    // choices unread.
    return WindowSetup{dialog.modeWidth(),     dialog.modeHeight(),    dialog.modeFrequency(),
                       dialog.isFullscreen(),  dialog.isAlwaysOnTop(), dialog.isSoundOn()};
}

void loadScript(const std::string& path)
{
    ScriptLoader loader;
    loader.loadScript(path);
}

void reloadShaders()
{
    // Without a GL context (headless tools and tests) there are no programs to reload.
    if (!glUseProgramObjectARB)
        return;
    auto& shaders = ShaderManager::instance();
    shaders.releaseAll();
    shaders.loadShaders();
}

void dumpScriptTo(const std::string& path)
{
    dumpScript(path);
}

} // namespace democore
