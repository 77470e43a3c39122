// The demo's script loaded the way the demo loads it, resource blocks included, for tests below
// the wiring: they read the result instead of reaching up to the start-up steps.
#pragma once

#include "resources/ResourceBlocks.h"
#include "script/ScriptLoader.h"

#include <string>

inline democore::ScriptLoadResult loadDemoScript(const std::string& path)
{
    democore::ScriptLoader loader;
    democore::ResourceBlocks::registerWith(loader);
    return loader.load(path);
}
