// Sorrelvane entry point: the command line, the data set and log places, the setup dialog, then
// the demo until its end time, Escape or a close.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DemoLoads.h"
#include "core/DataLocation.h"
#include "core/Interruption.h"
#include "core/Log.h"
#include "core/Version.h"
#include "window/DisplayWatch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using namespace democore;

namespace {

constexpr int BadUsage = 2;

Demo::Startup startupFor(const CommandLine& options)
{
    Demo::Startup startup{&runSetupDialog, true, true};
    if (options.windowed) {
        const CommandLine::Size size = *options.windowed;
        startup.chooseSetup = [size] {
            WindowSetup setup;
            setup.width = size.width;
            setup.height = size.height;
            setup.fullscreen = false;
            setup.sound = true;
            return SetupChoice(setup);
        };
    }
    return startup;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "sorrelvane: %s\nTry 'sorrelvane --help'.\n", error.c_str());
        return BadUsage;
    }
    if (options->help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("sorrelvane %s\n", Version::Text);
        return 0;
    }

    // A log, a dump or the frame times that cannot grow end their file, not the demo.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGINT, SIGTERM and SIGHUP end the demo as Escape does, between two frames (and the setup
    // dialog as its cancel does). In place before SDL starts, which then leaves them alone.
    const Interruption interruption;

    const DataLocation location = DataLocation::choose(DataLocation::fromProcess(options->dataDir));
    if (!options->dataDir.empty() && !location.dataFound()) {
        std::fprintf(stderr, "sorrelvane: --data %s: %s\n", options->dataDir.c_str(), location.problem().c_str());
        return BadUsage;
    }
    if (!location.problem().empty())
        std::fprintf(stderr, "sorrelvane: %s\n", location.problem().c_str());
    Log::openFile(location.logPath());
    // A run that watches itself asks for the GL object counts; the path is taken before the move.
    std::string glStats;
    if (const char* path = std::getenv("SORRELVANE_GL_STATS"); path && *path) {
        std::error_code bad;
        glStats = std::filesystem::absolute(path, bad).string();
    }
    // Every path of the data set is relative to the folder that holds data/.
    std::error_code moved;
    std::filesystem::current_path(location.root(), moved);

    Application app(startupFor(*options), options->developer);
    if (!location.inWorkingDir() && !location.dumpPath().empty())
        app.demo().developerKeys().setDumpPath(location.dumpPath());
    const auto stoppedBy = [&interruption](int status) {
        const int signal = interruption.signal();
        if (!signal)
            return status;
        Log::write("demo stopped by ", Interruption::name(signal));
        return Interruption::exitStatus(signal);
    };
    if (!app.isReady())
        return stoppedBy(app.exitStatus());
    // Xlib's handler runs inside whichever call found the display gone; from there only the end
    // that needs no window is left, and the process ends in the handler.
    const DisplayWatch displayWatch([&app] {
        Log::warn("the X display went away, ending the demo");
        app.endWithoutDisplay();
    });
    if (!glStats.empty())
        app.developer().writeGLStatsTo(glStats);
    app.developer().enableParamPanel();
    app.loadAndStart();
    if (options->startMs)
        app.startAt(*options->startMs);
    while (app.runFrame() && !interruption.requested()) {
    }
    return stoppedBy(0);
}
