#include "app/DemoLoads.h"

#include "resources/ResourceBlocks.h"
#include "resources/ShaderManager.h"
#include "script/ScriptDump.h"
#include "script/ScriptLoader.h"
#include "app/System.h"

#include <GL/glew.h>

namespace democore {

void loadScript(const std::string& path, LoadProblems* problems)
{
    const ScriptLoadResult result = ResourceBlocks::loadScript(path);
    applyConfig(result.config);
    // Each load replaces the script's share of the list; the shaders' share stays.
    if (problems)
        problems->replace(LoadProblems::Source::Script, result.problems);
}

void applyConfig(const ScriptConfig& config)
{
    System& system = System::instance();
    if (config.sound)
        system.setSoundEnabled(*config.sound);
    if (config.developerMode)
        system.setDeveloperMode(*config.developerMode);
    if (config.song)
        system.setSong(*config.song);
    if (config.endTime)
        system.setEndTime(*config.endTime);
    if (config.jumpTime)
        system.setJumpTime(*config.jumpTime);
}

void reloadShaders(LoadProblems* problems)
{
    // Without a GL context (headless tools and tests) there are no programs to reload.
    if (!glUseProgramObjectARB)
        return;
    auto& shaders = ShaderManager::instance();
    shaders.releaseAll();
    shaders.loadShaders(problems);
}

void dumpScriptTo(const std::string& path)
{
    std::vector<std::string> textures;
    ResourceBlocks::dumpTextures(textures);
    dumpScript(path, textures);
}

} // namespace democore
