// Puts every store the script loader fills back into its start state, so each test loads
// into a clean process-wide state.
#pragma once

#include "audio/Bpm.h"
#include "audio/SyncManager.h"
#include "System.h"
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
