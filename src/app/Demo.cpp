/*
 * Brings the demo up in stages and then runs it frame by frame. The constructor loads the script,
 * asks for the setup, opens the window and loads the music; a dialog or window that fails or is
 * turned away ends it early with ready_ still false, which the destructor reads. A scene must be
 * registered by name before a timeline entry can refer to it. In each frame update handles the
 * developer keys and steps the active scenes, and draw paints them by layer.
 */
#include "app/Demo.h"

#include "app/DemoLoads.h"
#include "window/SetupDialog.h"
#include "app/System.h"
#include "core/DataPaths.h"
#include "core/Log.h"

#include <algorithm>

namespace democore {

SetupChoice runSetupDialog()
{
    return SetupDialog().choose(System::instance().isDeveloperMode());
}

Demo::Demo(const std::string& scriptPath) : Demo(scriptPath, Startup{&runSetupDialog, true, true}) {}

Demo::Demo(const std::string& scriptPath, Startup startup) : scriptPath_(scriptPath)
{
    System& system = System::instance();
    Log::line("initializing demo");
    // The script comes before the dialog because its config block can set developer mode, which
    // runSetupDialog reads, and the song whose name is used below.
    loadScript(scriptPath_, &loadProblems_);

    const SetupChoice choice = startup.chooseSetup ? startup.chooseSetup() : SetupChoice(WindowSetup{});
    if (!choice.shown()) {
        Log::write("setup dialog could not be shown: ", choice.failure);
        startupFailed_ = true;
        return;
    }
    // Turning the dialog away leaves ready_ and startupFailed_ both false, so a caller can tell it
    // from a failure.
    if (!choice.setup)
        return;
    system.startupSteps().begin();
    setup_ = *choice.setup;
    if (startup.openWindow) {
        if (!system.openWindow(setup_)) {
            startupFailed_ = true;
            return;
        }
        system.startupSteps().mark("window and GL");
    } else {
        system.setDialogSound(setup_.sound);
    }

    const std::string musicPath = DataPaths::Audio + system.song();
    Log::write("loading sound ", system.song());
    ready_ = true;

    // The music stage counts 30 units on the loading bar: 2 are done before the bar is drawn and
    // 28 after the sound, which makes up the total added here.
    system.addLoadTotal(30);
    system.addLoadDone(2);
    system.drawLoadingBar();
    if (startup.loadMusic)
        system.loadSound(musicPath);
    system.addLoadDone(28);
    system.startupSteps().mark("music");
}

Demo::~Demo()
{
    System& system = System::instance();
    Log::line(QuittingLine);
    // Scenes go while the window still exists, since killWindow comes last. After an early return
    // from the constructor ready_ is false and there is no music to release.
    if (ready_) {
        scenes_.clear();
        retired_.clear();
        timeline_.clear();
        system.releaseSound();
    }
    system.killWindow();
}

void Demo::addScene(const std::string& name, std::unique_ptr<Scene> scene)
{
    auto& slot = scenes_[name];
    // Timeline entries may still point at a replaced scene, so it stays alive until the end.
    if (slot)
        retired_.push_back(std::move(slot));
    slot = std::move(scene);
    Log::write("added scene \"", name, "\" to the demo");
}

Scene* Demo::getScene(const std::string& name)
{
    const auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::write("error! Trying to fetch scene ", name, " but it does not exist\n");
        return nullptr;
    }
    return it->second.get();
}

void Demo::addTimelineEntry(const std::string& name, int start, int end, int layer)
{
    const auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::write("ERROR! no scene with name \"", name, "\" exists!");
        return;
    }
    // The entry keeps a plain pointer to the scene registered now; adding another scene under this
    // name later does not redirect it.
    timeline_.push_back(std::make_unique<TimelineEntry>(it->second.get(), start, end, layer, name));
    Log::write("created a timeline entry for scene \"", name, "\" at [", start, ",", end, "]");
}

void Demo::initScenes()
{
    // Developer mode's live tuning learns what the scenes read when they start.
    if (developerMode_)
        developerMode_->initReads().beginInit();
    // The map is ordered by name, so the scenes start as summer, title, yore, zived, not in
    // timeline order.
    for (auto& [name, scene] : scenes_) {
        scene->init();
        System::instance().startupSteps().mark("init " + name);
    }
    if (developerMode_)
        developerMode_->initReads().endInit();
}

void Demo::deinitScenes()
{
    for (auto& [name, scene] : scenes_)
        scene->deinit();
}

void Demo::start()
{
    Log::line("starting demo now!");
    running_ = true;
    System::instance().playMusic();
    System::instance().timer().restart();
    System::instance().timer().waitForMusic();
}

void Demo::stop()
{
    System::instance().pauseSound();
    Log::line("demo stopped!");
}

void Demo::togglePause()
{
    running_ = !running_;
    System::instance().setPaused(!running_);
}

void Demo::reloadScriptAndShaders()
{
    if (developerMode_)
        developerMode_->load();
    else
        loadScript(scriptPath_, &loadProblems_);
    ++syncRevision_;
    reloadShaders(&loadProblems_);
}

void Demo::undoEdit()
{
    if (developerMode_)
        developerMode_->requestUndo();
}

void Demo::redoEdit()
{
    if (developerMode_)
        developerMode_->requestRedo();
}

void Demo::saveEdits()
{
    if (developerMode_)
        developerMode_->requestSave();
}

void Demo::takeLiveTuningRequest()
{
    switch (developerMode_ ? developerMode_->takeRequest() : DeveloperMode::Request::None) {
    case DeveloperMode::Request::None: return;
    case DeveloperMode::Request::Reload: reloadScriptAndShaders(); break;
    case DeveloperMode::Request::RestartScenes:
        Log::write("a value the scenes read when they start changed: restarting the scenes");
        break;
    }
    deinitScenes();
    initScenes();
}

void Demo::update()
{
    // The keys are read before the running check, so they also work while the demo is paused.
    if (System::instance().isDeveloperMode()) {
        developerKeys_.duringUpdate(System::instance(), *this);
        takeLiveTuningRequest();
    }
    if (!running_)
        return;
    const int t = System::instance().getTime();
    for (auto& entry : timeline_) {
        if (!entry->isActive(t))
            continue;
        // The position is set once, before the steps, so every step of this frame sees the same
        // one; a frame may run several steps or none.
        entry->scene->setPosition(entry->position(t));
        entry->timer.advance(t);
        while (entry->timer.hasStep()) {
            entry->scene->update();
            entry->timer.consumeStep();
        }
    }
}

void Demo::draw()
{
    const int t = System::instance().getTime();
    std::vector<TimelineEntry*> active;
    for (auto& entry : timeline_)
        if (entry->isActive(t))
            active.push_back(entry.get());
    // Lower layers are drawn first, so 5000 comes after 4000. The sort is stable: entries on the
    // same layer keep the order in which they were added.
    std::stable_sort(active.begin(), active.end(),
                     [](const TimelineEntry* a, const TimelineEntry* b) { return a->layer < b->layer; });
    for (auto* entry : active)
        entry->scene->draw();
}

} // namespace democore
