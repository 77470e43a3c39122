// sorrelvane-panel-bench: what the parameter panel costs a frame of developer mode in the real
// program. The demo's Application in developer mode with the live tuning, in a 1280 x 720 window,
// paused on the Summer scene so every frame draws the same picture, runs the given seconds of
// real time three times: the panel hidden, shown (F5, as SDL delivers it) with the scene's
// section open, and shown with every section open. Prints each phase's frames and the median,
// 95th and 99th percentile and longest frame in ms (a frame: one runFrame, the swap included).
//   sorrelvane-panel-bench [SECONDS] [DIR]    DIR holds data/ (default: the source tree)
#include "ScratchRun.h"

#include "app/Application.h"
#include "app/System.h"
#include "core/FrameTimes.h"
#include "core/Log.h"
#include "support/ProgramKeys.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace democore;
namespace fs = std::filesystem;

namespace {

void phase(Application& app, const char* name, int seconds)
{
    FrameTimes times;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        if (!app.runFrame())
            break;
        const auto now = std::chrono::steady_clock::now();
        times.add(std::chrono::duration<double, std::milli>(now - last).count(), System::instance().getTime());
        last = now;
    }
    std::printf("== %s\n%s", name, FrameTimes::format(times.summary(), "frame").c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, 600) : 10;
    const ScratchRun run(argc > 2 ? fs::absolute(argv[2]) : fs::path(SOURCE_ROOT), "sorrelvane-panel-bench");
    if (!run.ok())
        return 2;
    std::ostringstream log;
    Log::redirect(&log);
    int status = 0;
    {
        WindowSetup setup;
        setup.width = 1280;
        setup.height = 720;
        setup.fullscreen = false;
        Application app(Demo::Startup{[setup] { return SetupChoice(setup); }, true, true}, true);
        if (!app.isReady()) {
            std::fprintf(stderr, "sorrelvane-panel-bench: no window (DISPLAY set?)\n");
            status = 1;
        } else {
            System::instance().setEndTime(3600000);
            app.developer().enableParamPanel();
            app.loadAndStart();
            app.startAt(45000);
            app.demo().togglePause();
            for (int i = 0; i < 30; ++i)
                app.runFrame();
            phase(app, "panel hidden", seconds);
            settle(app);
            queueKey(SDLK_F5, true);
            app.runFrame();
            queueKey(SDLK_F5, false);
            settle(app);
            if (!app.developer().gui()) {
                std::fprintf(stderr, "sorrelvane-panel-bench: the panel did not show\n");
                status = 1;
            } else {
                phase(app, "panel shown, the scene's section open", seconds);
                app.developer().paramPanel()->setAllOpen(true);
                phase(app, "panel shown, every section open", seconds);
            }
        }
    }
    Log::redirect(nullptr);
    return status;
}
