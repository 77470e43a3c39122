// The script loader with the resource blocks, as the demo loads data/script.txt, from memory. The
// resource blocks only check their limits: a render target the script asks for is not made.
#include "FuzzInput.h"

#include "core/LoadProblems.h"
#include "resources/ResourceBlocks.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input;
    // Fresh stores per input: what one input leaves behind would make libFuzzer look for a leak
    // after every input.
    democore::LoadProblems problems;
    democore::Params params;
    democore::SyncManager sync;
    democore::ScriptLoader loader;
    democore::ResourceBlocks::registerWith(loader, democore::ResourceBlocks::Use::CheckOnly);
    problems.replace(democore::LoadProblems::Source::Script,
                     loader.loadText("fuzz.txt", input.text(data, size), params, sync).problems);
    // The queries the scenes make of what was loaded.
    for (const auto& [name, list] : sync.triggerLists()) {
        list.pulseAt(1000);
        list.passedCountAt(1000);
    }
    for (const auto& [name, event] : sync.events())
        event.valueAt(1000);
    sync.updateBpms();
    return 0;
}
