// What the live editor pays on a large script: opening a 200,000-line script as a document (the
// load with its sites recorded, the line table) against the viewer's plain load of the same text,
// and one step of a drag, on a parameter and on a trigger of a 100,000-line list.
#include "LargeScript.h"
#include "editing/EditHistory.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

democore::ScriptDocument openLarge(democore::Params& params, democore::SyncManager& sync)
{
    democore::ScriptLoader loader;
    return democore::ScriptDocument::load("large.txt", largeScript(), loader, params, sync);
}

void BM_OpenLargeScriptAsDocument(benchmark::State& state)
{
    QuietLog quiet;
    for (auto _ : state) {
        democore::Params params;
        democore::SyncManager sync;
        benchmark::DoNotOptimize(openLarge(params, sync).siteCount());
    }
    state.counters["lines"] = 200000;
    state.counters["bytes"] = static_cast<double>(largeScript().size());
}
BENCHMARK(BM_OpenLargeScriptAsDocument)->Unit(benchmark::kMillisecond);

// The same text as the viewer loads it: no sites.
void BM_LoadLargeScriptPlain(benchmark::State& state)
{
    QuietLog quiet;
    const std::string& text = largeScript();
    for (auto _ : state) {
        democore::Params params;
        democore::SyncManager sync;
        benchmark::DoNotOptimize(democore::ScriptLoader().loadText("large.txt", text, params, sync).read);
    }
}
BENCHMARK(BM_LoadLargeScriptPlain)->Unit(benchmark::kMillisecond);

// One update of a drag, as a panel makes it once a frame: a parameter near the top of the file
// (every later site moves), and the first trigger of the long list (it moves through the list).
void BM_DragStepOnLargeScript(benchmark::State& state)
{
    QuietLog quiet;
    democore::Params params;
    democore::SyncManager sync;
    auto document = openLarge(params, sync);
    democore::EditHistory history(document, params, sync);
    const bool trigger = state.range(0) == 1;
    std::size_t site = 0;
    for (std::size_t id = 0; id < document.siteCount(); ++id)
        if ((document.site(id).kind == democore::ValueSite::Kind::Trigger) == trigger) {
            site = id;
            break;
        }
    history.beginDrag(site);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const bool ok = trigger ? history.dragValue(step % 2000 * 5)
                                : history.dragValue(0.001f * static_cast<float>(step % 1000));
        benchmark::DoNotOptimize(ok);
    }
    history.commitDrag();
}
BENCHMARK(BM_DragStepOnLargeScript)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
