// What the demo pays for its script and timing data: loading the whole script (at start-up and
// on every developer reload, where it must stay well under a frame) and the per-frame trigger
// queries the scenes make several times a frame.
#include "sync/SyncManager.h"
#include "sync/TriggerSystem.h"
#include "core/Log.h"
#include "app/DemoLoads.h"
#include "script/ScriptLoader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const std::string scriptPath = std::string(SOURCE_ROOT) + "/data/script.txt";

void BM_LoadDemoScript(benchmark::State& state)
{
    std::ostringstream sink; // keep log.txt out of the measurement
    democore::Log::redirect(&sink);
    for (auto _ : state) {
        // As the demo loads it: resource blocks (the render-target images) and config included.
        democore::loadScript(scriptPath);
        sink.str("");
    }
    democore::Log::redirect(nullptr);
}
BENCHMARK(BM_LoadDemoScript)->Unit(benchmark::kMicrosecond);

// A trigger block of state.range(0) lines written backwards in time, the order that costs a sort
// the most: the load must stay near-linear (it was quadratic when every line re-sorted the list).
void BM_LoadTriggerBlock(benchmark::State& state)
{
    const std::string path = "/tmp/sorrelvane_bench_triggers_" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream script(path);
        script << "trigger hits\n{\n";
        for (auto i = state.range(0); i > 0; --i)
            script << i * 10 << " 100\n";
        script << "}\n";
    }
    std::ostringstream sink;
    democore::Log::redirect(&sink);
    for (auto _ : state) {
        democore::ScriptLoader loader;
        benchmark::DoNotOptimize(loader.load(path).read);
        sink.str("");
    }
    democore::Log::redirect(nullptr);
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadTriggerBlock)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_TriggerQueries(benchmark::State& state)
{
    democore::TriggerSystem triggers;
    for (int i = 0; i < state.range(0); ++i)
        triggers.add(75000 + i * 1500, 600);
    int t = 75000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(triggers.pulseAt(t));
        benchmark::DoNotOptimize(triggers.passedCountAt(t));
        t = t < 134000 ? t + 16 : 75000;
    }
}
BENCHMARK(BM_TriggerQueries)->Arg(20)->Arg(200);

} // namespace
