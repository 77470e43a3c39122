// Puts every store the script loader fills back into its start state, so each test loads
// into a clean process-wide state.
#pragma once

#include "sync/Bpm.h"
#include "sync/SyncManager.h"
#include "app/DemoLoads.h"
#include "app/System.h"
#include "resources/ResourceBlocks.h"
#include "script/ScriptDump.h"
#include "script/ScriptLoader.h"
#include "resources/MeshManager.h"
#include "resources/TextureManager.h"
#include "script/Params.h"

inline void resetScriptStores()
{
    democore::Params::instance().reset();
    democore::SyncManager::instance().clear();
    democore::TextureManager::instance().clear();
    democore::MeshManager::instance().clear();
    auto& system = democore::System::instance();
    system.setDialogSound(true);
    system.setSoundEnabled(true);
    system.setDeveloperMode(true);
    system.setSong("");
    system.setEndTime(1000);
    system.setJumpTime(0);
}

// The load as the demo makes it: the resource blocks registered, the config put into System.
// Answers whether the file could be read.
inline bool loadLikeTheDemo(const std::string& path)
{
    const democore::ScriptLoadResult result = democore::ResourceBlocks::loadScript(path);
    democore::applyConfig(result.config);
    return result.read;
}

// The dump as the demo writes it: the namespaces and then the texture settings.
inline bool dumpLikeTheDemo(const std::string& path)
{
    std::vector<std::string> textures;
    democore::ResourceBlocks::dumpTextures(textures);
    return democore::dumpScript(path, textures);
}
