/*
 * Turns saves in the script, shader and text folders into reloads. Each update feeds the watch's
 * changes to the scheduler, which hands back at most one settled reload. A shader save ends there;
 * for the rest the live tuning, if present, decides whether the script may be read again or
 * unsaved edits must stay.
 */
#include "app/ReloadOnSave.h"

#include "app/Demo.h"
#include "app/DemoLoads.h"
#include "app/DeveloperMode.h"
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
    // The folder keeps its slash: data/demo.txt splits into data/ and demo.txt, and a bare
    // demo.txt into ./ and demo.txt. script_ joins them again as ./demo.txt, to be compared with
    // the path of a reload.
    const std::string scriptFolder = slash == std::string::npos ? "./" : script.substr(0, slash + 1);
    const std::string shaders = nativePath(DataPaths::Shaders);
    const std::string texts = nativePath(DataPaths::Texts);

    script_ = scriptFolder + script.substr(slash == std::string::npos ? 0 : slash + 1);
    scheduler_.addFile(scriptFolder, script.substr(slash == std::string::npos ? 0 : slash + 1), Kind::ScriptAndScenes);
    scheduler_.addFolder(shaders, {".vs", ".fs"}, Kind::Shaders);
    scheduler_.addFolder(texts, {".txt"}, Kind::ScriptAndScenes);
    for (const std::string& folder : {scriptFolder, shaders, texts})
        watch_->addFolder(folder);
}

void ReloadOnSave::update(Demo& demo, int nowMs, DeveloperMode* developerMode)
{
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
    if (developerMode) {
        // The script's bytes tell the demo's own save from another program's, whatever was saved.
        const bool scriptSaved = reload->path == script_;
        switch (developerMode->diskChange()) {
        case SaveDecisions::DiskChange::Reload:
            break;
        // The conflict is reported, then handled like no change, so the script is not read over
        // the edits.
        case SaveDecisions::DiskChange::Conflict:
            demo.loadProblems().add(
                LoadProblems::Source::Script,
                "script changed on disk while edits are unsaved: reload it or keep the demo's version (F5)");
            [[fallthrough]];
        case SaveDecisions::DiskChange::None:
            // The own save or a conflict ends here. A scene text goes on: with unsaved edits only
            // shaders and scenes restart, otherwise everything reloads.
            if (scriptSaved)
                return;
            if (developerMode->hasUnsavedChanges()) {
                Log::write("file changed: ", reload->path, ", restarting scenes (unsaved edits kept)");
                reloadShaders(&demo.loadProblems());
                demo.deinitScenes();
                demo.initScenes();
                return;
            }
            break;
        }
    }
    // What F2 does.
    Log::write("file changed: ", reload->path, ", reloading script and shaders");
    demo.reloadScriptAndShaders();
    demo.deinitScenes();
    demo.initScenes();
}

} // namespace democore
