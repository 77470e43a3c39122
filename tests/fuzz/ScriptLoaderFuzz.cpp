// The script loader with the resource blocks, as the demo loads data/script.txt.
#include "FuzzInput.h"

#include "sync/SyncManager.h"
#include "core/LoadProblems.h"
#include "resources/MeshManager.h"
#include "resources/ResourceBlocks.h"
#include "resources/TextureManager.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input(".txt");
    // Kept across inputs, as developer mode keeps it across reloads.
    static democore::LoadProblems problems;
    democore::ScriptLoader loader;
    democore::ResourceBlocks::registerWith(loader);
    problems.replace(democore::LoadProblems::Source::Script, loader.load(input.write(data, size)).problems);
    // The queries the scenes make of what was loaded.
    for (const auto& [name, list] : democore::SyncManager::instance().triggerLists()) {
        list.pulseAt(1000);
        list.passedCountAt(1000);
    }
    for (const auto& [name, event] : democore::SyncManager::instance().events())
        event.valueAt(1000);
    democore::SyncManager::instance().updateBpms();
    democore::TextureManager::instance().clear();
    democore::MeshManager::instance().clear();
    democore::Params::instance().reset();
    return 0;
}
