/*
 * Drives the demo from start to end. The constructor creates the Demo and the DeveloperTools that
 * work on it, loadAndStart() fills the managers and starts the scenes, and runFrame() is then
 * called repeatedly until it returns false. Ending goes through endOfDemo(), from the destructor
 * or from endWithoutDisplay(). Two flags steer it: looped_ records that a frame was begun, and
 * ended_ keeps the work from being done twice.
 */
#include "app/Application.h"
#include "core/DataPaths.h"
#include "core/Log.h"

#include "sync/SyncManager.h"
#include "render/DebugOverlay.h"
#include "app/DemoLoads.h"
#include "app/DemoTimeline.h"
#include "app/System.h"
#include "core/math/Color3.h"
#include "resources/FontManager.h"
#include "resources/MeshManager.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "scenes/Summer.h"
#include "scenes/Title.h"
#include "scenes/Yore.h"
#include "scenes/Zived.h"

#include <GL/glew.h>

#include <iomanip>
#include <sstream>

namespace democore {

namespace {

std::string caption(int time, float fps)
{
    std::ostringstream text;
    // The precision counts significant digits, not decimals: 59.94006 is shown as 59.9401.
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
    // Built after the Demo because it takes a reference to it; the destructor releases the two in
    // reverse.
    developer_ = std::make_unique<DeveloperTools>(*demo_, ScriptPath);
}

void Application::loadAndStart()
{
    auto& textures = TextureManager::instance();
    System& system = System::instance();
    StepTimes& startupSteps = system.startupSteps();
    // Set before any texture work, so that the totals and finished steps of the loads below reach
    // the loading bar.
    textures.setProgress({[&system](int steps) { system.addLoadTotal(steps); },
                          [&system](int steps) {
                              system.addLoadDone(steps);
                              system.drawLoadingBar();
                          }});
    textures.startUp();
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
    // The slots refer to scenes by name, so these entries follow the addScene() calls.
    for (const auto& slot : DemoTimeline::Slots)
        demo_->addTimelineEntry(slot.name, slot.start, slot.end, slot.layer);
    startupSteps.mark("scenes and timeline");

    textures.uploadTextures();
    startupSteps.mark("texture upload");
    MeshManager::instance().postLoad();
    ShaderManager::instance().loadShaders(&demo_->loadProblems());
    startupSteps.mark("shaders");
    developer_->beforeScenesStart();
    // Scenes are initialised only after textures, meshes and shaders are ready for them to use.
    demo_->initScenes();
    developer_->afterScenesStart();
    // Music and clock come last, so loading does not eat into the demo's running time.
    demo_->start();
    startupSteps.mark("music and clock start");
}

void Application::startAt(int ms)
{
    Log::write("starting at ", ms, " ms");
    System::instance().jumpTo(ms);
}

bool Application::runFrame(const std::function<void()>& beforeSwap)
{
    System& system = System::instance();
    // Set at the start of the first frame; without it endOfDemo() skips stopping the demo and
    // listing unused resources, which mean nothing if no frame ran.
    looped_ = true;
    system.handleKeys(*demo_);
    // The tick precedes the clock setting below, so update and draw work with this frame's time
    // and not the last one's.
    system.tick();
    developer_->timeFrame();
    // Every sync query of this frame reads this one instant.
    SyncManager::instance().clock().set(system.getTime());
    SyncManager::instance().updateBpms();
    system.setWindowText(system.isDeveloperMode() ? caption(system.getTime(), system.getFps()) : "Sorrelvane");
    bool running = system.isRunning();
    // A false answer does not cut the frame short: it is still drawn and swapped, and the caller
    // learns of the end from the return value.
    if (!system.pollOneEvent())
        running = false;
    developer_->eventTaken();

    const demomath::Color3& clear = system.clearColor();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Cleared before the update and drawn after the scenes, so text added by either step shows in
    // the same frame and on top of the picture.
    DebugOverlay::instance().clear();
    developer_->beforeUpdate();
    demo_->update();
    demo_->draw();
    DebugOverlay::instance().draw();
    developer_->drawOver();
    if (beforeSwap)
        beforeSwap();
    system.swapBuffers();
    return running;
}

// The end of the demo that needs no window: stop, the unused lists, frame times, recovery.
void Application::endOfDemo()
{
    // A second call returns here, as when the destructor runs after endWithoutDisplay().
    if (ended_)
        return;
    ended_ = true;
    if (looped_) {
        demo_->stop();
        TextureManager::instance().dumpUnusedImages();
        ShaderManager::instance().dumpUnusedShaders();
    }
    // However the demo ends (Escape, window closed, end time, a signal, the display gone), no
    // edit is lost.
    developer_->endOfDemo(looped_);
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
    // The tools hold a reference to the Demo, so they must go first.
    developer_.reset();
    demo_.reset();
}

} // namespace democore
