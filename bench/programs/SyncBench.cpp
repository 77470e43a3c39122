// sorrelvane-sync-bench: how closely the demo clock follows the music in the real program. The
// program's own Application runs at the default window size with the music on OpenAL Soft's null
// device (unless ALSOFT_DRIVERS says otherwise) for the given seconds of real time; every frame
// the demo clock and the music's heard position are compared. Prints the resynchronisations
// after the first second (the "audio out of sync!" lines), the largest |clock - music| after the
// first second with its 50th and 99th percentiles, and every backward step of the demo clock.
// bench/sync-under-load.sh runs it idle and beside busy processes.
//   sorrelvane-sync-bench [SECONDS] [DIR]    DIR holds data/ (default: the source tree)
#include "ScratchRun.h"

#include "app/Application.h"
#include "app/System.h"
#include "audio/SoundStream.h"
#include "core/Log.h"
#include "core/Track.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace democore;
namespace fs = std::filesystem;

namespace {

int percentile(std::vector<int> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, 3600) : 60;
    const ScratchRun run(argc > 2 ? fs::absolute(argv[2]) : fs::path(SOURCE_ROOT), "sorrelvane-sync-bench");
    if (!run.ok())
        return 2;
    std::ostringstream log;
    Log::redirect(&log);

    int status = 0;
    {
        Application app(Demo::Startup{[] { return SetupChoice(WindowSetup{}); }, true, true});
        System& system = System::instance();
        auto* music = dynamic_cast<SoundStream*>(system.music());
        if (!app.isReady() || !music || music->getLength() <= 0) {
            std::fprintf(stderr, "sorrelvane-sync-bench: no window or no music (DISPLAY set? sound device?)\n");
            status = 1;
        } else {
            // The script's end time would stop the run before the time asked for.
            system.setEndTime(std::max(system.endTime(), seconds * 1000 + 5000));
            app.loadAndStart();
            const auto start = std::chrono::steady_clock::now();
            const auto end = start + std::chrono::seconds(seconds);
            std::vector<int> gaps; // |clock - heard position| as the frame's tick saw them, after the first second
            int backward = 0;
            int largestBackward = 0;
            int frames = 0;
            int last = 0;
            int secondTick = 0; // the demo time the first frame's length brought the clock to
            while (std::chrono::steady_clock::now() < end && app.runFrame()) {
                ++frames;
                const int now = system.getTime();
                if (frames == 2)
                    secondTick = now;
                if (now < last) {
                    ++backward;
                    largestBackward = std::max(largestBackward, last - now);
                }
                last = now;
                if (now > 1000)
                    gaps.push_back(std::abs(now - system.tickedMusicPosition()));
            }
            // The resync line: "audio out of sync! timer elapsed time = T audio timer = ...".
            int resyncs = 0;
            int early = 0;
            std::string resyncLines;
            std::istringstream lines(log.str());
            const std::string mark = "audio out of sync! timer elapsed time = ";
            for (std::string line; std::getline(lines, line);) {
                const auto at = line.find(mark);
                if (at == std::string::npos)
                    continue;
                (std::atoi(line.c_str() + at + mark.size()) > 1000 ? resyncs : early)++;
                resyncLines += "    " + line.substr(at) + "\n";
            }
            const char* clocks[] = {"device clock", "latency", "offset only"};
            std::printf("sync: %d s, %d frames (%.1f fps), %dx%d, sound device %s, position read with %s\n", seconds,
                        frames, frames / static_cast<double>(seconds), WindowSetup{}.width, WindowSetup{}.height,
                        std::getenv("ALSOFT_DRIVERS"), clocks[static_cast<int>(music->clock())]);
            std::printf("  resyncs after the first second: %d (in the first second: %d; the first frame ended at %d ms)\n%s",
                        resyncs, early, secondTick, resyncLines.c_str());
            std::printf("  |clock - music| after the first second: largest %d ms, 50th %d ms, 99th %d ms\n",
                        gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()), percentile(gaps, 50),
                        percentile(gaps, 99));
            std::printf("  backward steps of the demo clock: %d (largest %d ms)\n", backward, largestBackward);
        }
    }
    Log::redirect(nullptr);
    return status;
}
