/*
 * Brings the demo up, runs it frame by frame and takes it down again. The constructor readies
 * System before building the Demo, loadAndStart then fills the resource managers, adds scenes and
 * timeline and starts the music, and after that runFrame is called until it returns false. In a
 * frame the System's time is copied into the sync clock, which the timeline strip and the
 * parameter panel read back when they draw over the scenes. The revision, timestamp and shown
 * flags kept between frames let those overlays notice changes. Both ways of ending go through
 * endOfDemo.
 */
#include "Application.h"
#include "core/DataPaths.h"
#include "core/Log.h"

#include "sync/SyncManager.h"
#include "render/DebugOverlay.h"
#include "DemoStartup.h"
#include "DemoTimeline.h"
#include "System.h"
#include "core/math/Color3.h"
#include "resources/FontManager.h"
#include "resources/MeshManager.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "resources/ResourceBlocks.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "window/GLWindow.h"
#include "scenes/Summer.h"
#include "scenes/Title.h"
#include "scenes/Yore.h"
#include "scenes/Zived.h"

#include <GL/glew.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace democore {

namespace {

std::string caption(int time, float fps)
{
    std::ostringstream text;
    text << "time = " << time << " fps = " << std::setprecision(6) << fps;
    return text.str();
}

} // namespace

Application::Application() : Application(Demo::Startup{&runSetupDialog, true, true}) {}

Application::Application(Demo::Startup startup, bool forceDeveloper)
{
    System::instance().init();
    if (forceDeveloper)
        System::instance().forceDeveloperMode();
    demo_ = std::make_unique<Demo>(ScriptPath, std::move(startup));
}

void Application::loadAndStart()
{
    auto& textures = TextureManager::instance();
    System& system = System::instance();
    StepTimes& startupSteps = system.startupSteps();
    // Announced steps only raise the total; finished ones also redraw the bar, so it moves while
    // this thread is busy loading. The callbacks stay set after this method returns, which works
    // because the reference they capture is to the System singleton and not to a local.
    textures.setProgress({[&system](int steps) { system.addLoadTotal(steps); },
                          [&system](int steps) {
                              system.addLoadDone(steps);
                              system.drawLoadingBar();
                          }});
    textures.startUp();
    // A mark closes the step that ran since the previous mark, so it has to follow the work it
    // names. Work added between two marks is charged to the later one.
    startupSteps.mark("FBO manager");
    textures.loadImages();
    startupSteps.mark("images");
    ShaderManager::instance().startUp();
    MeshManager::instance().loadMeshes();
    startupSteps.mark("meshes");
    auto& fonts = FontManager::instance();
    fonts.clear();
    fonts.addFont("debugfont", std::string(DataPaths::Fonts) + "testi.fnt", "testi_0.png");
    fonts.addFont("script", std::string(DataPaths::Fonts) + "script.fnt", "script_0.png");
    startupSteps.mark("fonts");

    demo_->addScene("title", std::make_unique<Title>());
    demo_->addScene("zived", std::make_unique<Zived>());
    demo_->addScene("summer", std::make_unique<Summer>());
    demo_->addScene("yore", std::make_unique<Yore>());
    for (const auto& slot : DemoTimeline::Slots)
        demo_->addTimelineEntry(slot.name, slot.start, slot.end, slot.layer);
    startupSteps.mark("scenes and timeline");

    textures.uploadTextures();
    startupSteps.mark("texture upload");
    MeshManager::instance().postLoad();
    ShaderManager::instance().loadShaders(&demo_->loadProblems());
    startupSteps.mark("shaders");
    // Without enableParamPanel before this point developerMode_ stays null for the whole run, and
    // later code passes that null on or tests for it.
    if (system.isDeveloperMode() && panelEnabled_) {
        // The script once more, now with its sites, into the stores the scenes read; the config
        // block was applied by the first load, and again it would undo the setup dialog's sound.
        DeveloperMode::Hooks hooks;
        hooks.prepareLoader = [](ScriptLoader& loader) { ResourceBlocks::registerWith(loader); };
        hooks.applyConfig = &applyConfig;
        hooks.problems = &demo_->loadProblems();
        developerMode_ = std::make_unique<DeveloperMode>(ScriptPath, Params::instance(), SyncManager::instance(),
                                                         std::move(hooks));
        developerMode_->load(false);
        // The Demo gets a plain pointer while ownership stays here; the destructor takes it back
        // before the Demo goes.
        demo_->setDeveloperMode(developerMode_.get());
    }
    demo_->initScenes();
    // Reload on save needs developer mode but not the panel, so its update may be handed a null
    // DeveloperMode.
    if (system.isDeveloperMode())
        reloadOnSave_ = std::make_unique<ReloadOnSave>(ScriptPath);
    demo_->start();
    startupSteps.mark("music and clock start");
}

void Application::startAt(int ms)
{
    Log::write("starting at ", ms, " ms");
    System::instance().jumpTo(ms);
}

// A frame lasts from one frame's clock tick to the next one's.
void Application::timeFrame()
{
    System& system = System::instance();
    const auto now = std::chrono::steady_clock::now();
    // The length just measured belongs to the frame begun at the previous call, hence the stored
    // demo time. Calls at 0, 17 and 33 ms record 17 and 16; the first call records nothing because
    // frameDemoTime_ is still -1. The start is also kept up to date outside developer mode, so
    // switching it on mid-run does not record one huge frame.
    if (system.isDeveloperMode() && frameDemoTime_ >= 0)
        frameTimes_.add(std::chrono::duration<double, std::milli>(now - frameStart_).count(), frameDemoTime_);
    frameStart_ = now;
    frameDemoTime_ = system.getTime();
}

void Application::writeFrameTimes() const
{
    const std::string log = Log::filePath();
    if (frameTimes_.size() == 0 || log.empty())
        return;
    // The summary lands in the log's folder; a bare log name has an empty parent path, which
    // leaves the working folder.
    const auto path = std::filesystem::path(log).parent_path() / FrameTimesFile;
    std::ofstream out(path, std::ios::trunc);
    // The flush pushes the text out before the check below, so a full disk shows up there just as
    // a failed open does.
    out << FrameTimes::format(frameTimes_.summary(), "frame") << std::flush;
    if (!out)
        Log::warn("cannot write the frame times " + path.string() + " (" + std::strerror(errno) + ")");
}

bool Application::runFrame(const std::function<void()>& beforeSwap)
{
    System& system = System::instance();
    looped_ = true;
    // Keys go before the tick, so a jump or pause they cause is already in place when this frame's
    // time is read.
    system.handleKeys(*demo_);
    system.tick();
    timeFrame();
    // Every sync query of this frame reads this one instant.
    SyncManager::instance().clock().set(system.getTime());
    SyncManager::instance().updateBpms();
    system.setWindowText(system.isDeveloperMode() ? caption(system.getTime(), system.getFps()) : "Sorrelvane");
    // A false result does not cut the frame short: it is still updated, drawn and swapped, and the
    // caller stops afterwards.
    bool running = system.isRunning();
    if (!system.pollOneEvent())
        running = false;

    const demomath::Color3& clear = system.clearColor();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DebugOverlay::instance().clear();
    // Reloading before the update lets this same frame already show the saved script.
    if (reloadOnSave_ && system.isDeveloperMode())
        reloadOnSave_->update(*demo_, system.timer().lastTick(), developerMode_.get());
    demo_->update();
    demo_->draw();
    DebugOverlay::instance().draw();
    if (system.isDeveloperMode())
        errorPanel_.draw(demo_->loadProblems());
    drawTimelineStrip();
    drawParamPanel();
    if (glStats_ && system.isDeveloperMode())
        glStats_->update(system.timer().lastTick(), system.getTime());
    if (beforeSwap)
        beforeSwap();
    system.swapBuffers();
    return running;
}

void Application::drawTimelineStrip()
{
    System& system = System::instance();
    DeveloperKeys& keys = demo_->developerKeys();
    if (!stripPinned_ && !(system.isDeveloperMode() && keys.stripShown())) {
        stripRevision_ = -1; // read the sync data afresh when it is turned on again
        return;
    }
    // The timeline is rebuilt only when the Demo's revision moves: read at 3, it is kept until a
    // reload makes it 4, then built once more.
    if (stripRevision_ != demo_->syncRevision()) {
        std::vector<TimelineSpan> scenes;
        for (const auto& entry : demo_->timeline())
            scenes.push_back({entry->name, entry->start, entry->end, entry->layer});
        strip_.setTimeline(SyncTimeline::build(SyncManager::instance(), std::move(scenes), 0, system.endTime()));
        stripRevision_ = demo_->syncRevision();
    }
    const int now = SyncManager::instance().clock().now();
    if (frameTimes_.size() > 0)
        strip_.setNote(FrameTimes::formatRecent(frameTimes_.lastSecond()));
    strip_.draw(now, keys.marksUntil(now));
}

void Application::enableParamPanel(Gui::Options options)
{
    panelEnabled_ = true;
    guiOptions_ = std::move(options);
}

// The scene of the timeline entry that holds the current time (the top layer where two do).
std::string Application::currentScene() const
{
    const int now = SyncManager::instance().clock().now();
    const TimelineEntry* current = nullptr;
    for (const auto& entry : demo_->timeline())
        if (entry->isActive(now) && (!current || entry->layer >= current->layer))
            current = entry.get();
    return current ? current->name : std::string();
}

void Application::drawParamPanel()
{
    if (!panelEnabled_)
        return;
    System& system = System::instance();
    DeveloperKeys& keys = demo_->developerKeys();
    GLWindow& window = system.window();
    const bool shown = system.isDeveloperMode() && keys.panelShown();
    if (shown != panelWasShown_) {
        // Typed text is only wanted while the panel is up; full screen hides the cursor otherwise.
        window.setTextInput(shown);
        window.setCursorShown(shown);
        // Hiding the panel while it holds the keyboard would otherwise leave the developer keys
        // blocked, since the code below no longer runs to release them.
        keys.gate().setTaken(false, false);
        panelWasShown_ = shown;
        // Clearing the timestamp keeps hidden time out of the Gui's clock: after 20 s hidden, the
        // first frame shown leaves input.seconds at its default instead of passing 20.
        guiFrame_ = {};
    }
    if (!shown)
        return;
    if (!gui_) {
        gui_ = std::make_unique<Gui>(guiOptions_);
        paramPanel_ = std::make_unique<ParamPanel>(developerMode_.get());
    }
    const auto now = std::chrono::steady_clock::now();
    Gui::Input input;
    input.width = window.width();
    input.height = window.height();
    if (guiFrame_ != std::chrono::steady_clock::time_point{})
        input.seconds = std::chrono::duration<double>(now - guiFrame_).count();
    guiFrame_ = now;
    input.pointer = window.readPointer();
    input.text = window.readText();
    input.keyDown = [&system](int vk) { return system.keyDown(vk); };
    gui_->beginFrame(input);
    paramPanel_->build(Params::instance(), currentScene());
    gui_->endFrame();
    // Known only once the Gui has seen this frame's input, and this frame's keys were handled at
    // the top of runFrame, so the result counts from the next frame on.
    keys.gate().setTaken(gui_->wantsKeyboard(), gui_->wantsMouse());
}

void Application::endOfDemo()
{
    // A demo that never ran a frame has nothing to stop, and its resource lists would name
    // everything as unused.
    if (looped_) {
        demo_->stop();
        TextureManager::instance().dumpUnusedImages();
        ShaderManager::instance().dumpUnusedShaders();
        writeFrameTimes();
    }
    // However the demo ends (Escape, window closed, end time, a signal, the display gone), no
    // edit is lost.
    if (developerMode_)
        developerMode_->writeRecoveryIfUnsaved();
}

void Application::endWithoutDisplay()
{
    endOfDemo();
    System::instance().pauseSound();
    Log::line(Demo::QuittingLine);
}

Application::~Application()
{
    endOfDemo();
    if (developerMode_ && demo_)
        demo_->setDeveloperMode(nullptr);
    // The panel's renderer lets go of its font texture while the GL context still exists.
    paramPanel_.reset();
    gui_.reset();
    demo_.reset();
}

} // namespace democore
