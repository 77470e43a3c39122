// sorrelvane-startup-bench: the start-up from the setup dialog's OK to the first frame against
// the decode floor, in one run. The program's own Application comes up as the real program does
// (window at the default size, the music on OpenAL Soft's null device unless ALSOFT_DRIVERS says
// otherwise), timing each step; the decode floor is the soundtrack and every image decoded once,
// one after another, before and after the start-up; the faster of the two passes counts.
// Run it with a display (under Xvfb: xvfb-run -a -s "-screen 0 1280x1024x24"):
//   sorrelvane-startup-bench [DIR]     DIR holds data/ (default: the source tree)
#include "ScratchRun.h"

#include "app/Application.h"
#include "app/System.h"
#include "audio/DecodedTrack.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "resources/ImageDecoder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace democore;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Floor {
    double ms = 0.0;
    int images = 0;
    int tracks = 0;
};

// Every file of data/audio/ (the soundtrack) and every jpg and png of data/graphics/.
Floor decodeFloor()
{
    Floor floor;
    const auto start = Clock::now();
    std::vector<std::string> names;
    listDirectory("data/audio/", names, true);
    for (const auto& name : names) {
        const auto bytes = readFileContents("data/audio/" + name, std::size_t{256} << 20);
        DecodedTrack track;
        if (bytes && track.decode(std::vector<unsigned char>(bytes->begin(), bytes->end())))
            ++floor.tracks;
    }
    names.clear();
    listDirectory("data/graphics/", names, true);
    for (const auto& name : names) {
        const std::string ext = name.size() >= 3 ? name.substr(name.size() - 3) : name;
        const std::string path = "data/graphics/" + name;
        if ((ext == "jpg" && loadImageRGB(path)) || (ext == "png" && loadImageRGBA(path)))
            ++floor.images;
    }
    floor.ms = msSince(start);
    return floor;
}

} // namespace

int main(int argc, char** argv)
{
    const ScratchRun run(argc > 1 ? fs::absolute(argv[1]) : fs::path(SOURCE_ROOT), "sorrelvane-startup-bench");
    if (!run.ok())
        return 2;
    Log::openFile((run.folder() / "log.txt").string());

    const Floor before = decodeFloor();
    Demo::Startup startup{[] { return SetupChoice(WindowSetup{}); }, true, true};
    int status = 0;
    {
        Application app(std::move(startup));
        if (!app.isReady()) {
            std::fprintf(stderr, "sorrelvane-startup-bench: no window (is DISPLAY set?)\n");
            status = 1;
        } else {
            app.loadAndStart();
            app.runFrame();
            StepTimes& steps = System::instance().startupSteps();
            steps.mark("first frame");
            const Floor after = decodeFloor();
            const Floor& floor = after.ms < before.ms ? after : before;
            const WindowSetup size;
            std::printf("start-up from the setup dialog's OK to the first frame (%dx%d, sound device: %s)\n",
                        size.width, size.height, std::getenv("ALSOFT_DRIVERS"));
            for (const auto& step : steps.steps())
                std::printf("  %-24s %8.1f ms\n", step.name.c_str(), step.ms);
            std::printf("  %-24s %8.1f ms\n", "total", steps.totalMs());
            std::printf("decode floor (%d track, %d images, one after another): %.1f ms (before %.1f, after %.1f)\n",
                        floor.tracks, floor.images, floor.ms, before.ms, after.ms);
            // What the log's "starting demo now!" line marks: everything before the first frame.
            double beforeFrame = 0.0;
            for (const auto& step : steps.steps())
                if (step.name != "first frame")
                    beforeFrame += step.ms;
            std::printf("ratio to the first frame: %.2f (goal: at most 1.5)\n", steps.totalMs() / floor.ms);
            std::printf("ratio to \"starting demo now!\": %.2f (%.1f ms)\n", beforeFrame / floor.ms, beforeFrame);
        }
    }
    return status;
}
