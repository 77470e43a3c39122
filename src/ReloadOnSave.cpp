/*
 * Watches the script, shader and text folders and reloads what a change touches. The constructor
 * registers the same folders with the watch and the scheduler; update() then feeds polled changes
 * to the scheduler and carries out at most one reload per call. A shader change rebuilds only the
 * shaders, while a script or text change also restarts the scenes.
 */
#include "ReloadOnSave.h"

#include "Demo.h"
#include "DemoStartup.h"
#include "core/DataPaths.h"
#include "core/FileUtils.h"
#include "developer/InotifyFileWatch.h"
#include "core/Log.h"

namespace democore {

ReloadOnSave::ReloadOnSave(const std::string& scriptPath)
    : ReloadOnSave(std::make_unique<InotifyFileWatch>(), scriptPath)
{
}

ReloadOnSave::ReloadOnSave(std::unique_ptr<FileWatch> watch, const std::string& scriptPath)
    : watch_(std::move(watch))
{
    using Kind = ReloadScheduler::Kind;
    const std::string script = nativePath(scriptPath);
    const auto slash = script.find_last_of('/');
    // The folder keeps its slash: "data/a.txt" splits into "data/" and "a.txt", while a bare
    // "a.txt" gives "./" and the whole name.
    const std::string scriptFolder = slash == std::string::npos ? "./" : script.substr(0, slash + 1);
    const std::string shaders = nativePath(DataPaths::Shaders);
    const std::string texts = nativePath(DataPaths::Texts);

    scheduler_.addFile(scriptFolder, script.substr(slash == std::string::npos ? 0 : slash + 1), Kind::ScriptAndScenes);
    scheduler_.addFolder(shaders, {".vs", ".fs"}, Kind::Shaders);
    scheduler_.addFolder(texts, {".txt"}, Kind::ScriptAndScenes);
    for (const std::string& folder : {scriptFolder, shaders, texts})
        watch_->addFolder(folder);
}

void ReloadOnSave::update(Demo& demo, int nowMs)
{
    // Emptied first, so changes from the last call are not noticed twice.
    changes_.clear();
    watch_->poll(changes_);
    for (const auto& change : changes_)
        scheduler_.notice(change, nowMs);

    const auto reload = scheduler_.take(nowMs);
    if (!reload)
        return;
    if (reload->kind == ReloadScheduler::Kind::Shaders) {
        Log::write("file changed: ", reload->path, ", reloading shaders");
        reloadShaders(&demo.loadProblems());
        return;
    }
    // What F2 does.
    Log::write("file changed: ", reload->path, ", reloading script and shaders");
    demo.reloadScriptAndShaders();
    demo.deinitScenes();
    demo.initScenes();
}

} // namespace democore
