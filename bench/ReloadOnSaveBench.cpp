// What developer mode's reload on save costs a frame: the look at the watch when nothing was
// saved (one non-blocking read that finds nothing) and the debounce's bookkeeping.
#include "developer/InotifyFileWatch.h"
#include "developer/ReloadScheduler.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void BM_IdleWatchPoll(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("sorrelvane_watch_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder / "shaders");
    fs::create_directories(folder / "text");
    {
        democore::InotifyFileWatch watch;
        for (const char* sub : {"", "shaders/", "text/"})
            watch.addFolder(folder.string() + "/" + sub);
        std::vector<democore::FileWatch::Change> changes;
        for (auto _ : state) {
            changes.clear();
            watch.poll(changes);
            benchmark::DoNotOptimize(changes.data());
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_IdleWatchPoll);

// A frame in which one change arrives and the scheduler is asked for its reload.
void BM_SchedulerNoticeAndTake(benchmark::State& state)
{
    using Kind = democore::ReloadScheduler::Kind;
    democore::ReloadScheduler scheduler;
    scheduler.addFile("data/", "script.txt", Kind::ScriptAndScenes);
    scheduler.addFolder("data/shaders/", {".vs", ".fs"}, Kind::Shaders);
    scheduler.addFolder("data/text/", {".txt"}, Kind::ScriptAndScenes);
    const democore::FileWatch::Change change{"data/shaders/", "postprocess_glowcombine.fs"};
    int now = 0;
    for (auto _ : state) {
        scheduler.notice(change, now);
        benchmark::DoNotOptimize(scheduler.take(now));
        now += 16;
    }
}
BENCHMARK(BM_SchedulerNoticeAndTake);

} // namespace
