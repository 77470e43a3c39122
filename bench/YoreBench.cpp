// What one 60 Hz frame of the Yore scene costs on the CPU with the demo's script: one 10 ms
// update step (puffs, stars, camera) and the building of one frame's vertex arrays (moon arcs,
// puff quads, star points). A frame runs about 1.7 steps and one build; the goal is well
// under 1 ms for both together.
#include "sync/SyncManager.h"
#include "core/Log.h"
#include "scenes/Yore.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

const std::string scriptPath = std::string(SOURCE_ROOT) + "/data/script.txt";

// The scene in its second moon phase with every puff born and the stars fading in.
class YoreAtMoonTwo {
public:
    YoreAtMoonTwo()
    {
        democore::Log::redirect(&sink);
        democore::ScriptLoader loader;
        loader.load(scriptPath);
        yore.init();
        democore::SyncManager::instance().clock().set(170000);
        yore.setPosition((170000.0f - 134000.0f) / 65000.0f);
        for (int i = 0; i < 1000; ++i)
            yore.update();
    }
    ~YoreAtMoonTwo() { democore::Log::redirect(nullptr); }
    YoreAtMoonTwo(const YoreAtMoonTwo&) = delete;
    YoreAtMoonTwo& operator=(const YoreAtMoonTwo&) = delete;

    std::ostringstream sink; // keep log.txt out of the measurement
    democore::Yore yore;
};

void BM_YoreUpdateStep(benchmark::State& state)
{
    YoreAtMoonTwo scene;
    for (auto _ : state)
        scene.yore.update();
    state.counters["puffs"] = static_cast<double>(scene.yore.moonParticles().size());
    state.counters["stars"] = static_cast<double>(scene.yore.stars().size());
}
BENCHMARK(BM_YoreUpdateStep)->Unit(benchmark::kMicrosecond);

void BM_YoreFrameGeometry(benchmark::State& state)
{
    YoreAtMoonTwo scene;
    const demomath::Vector3 right(1.0f, 0.0f, 0.0f);
    const demomath::Vector3 up(0.0f, 1.0f, 0.0f);
    for (auto _ : state) {
        scene.yore.buildFrameGeometry(right, up);
        benchmark::DoNotOptimize(scene.yore.puffQuads().data());
    }
    state.counters["vertices"] = static_cast<double>(scene.yore.puffQuads().size() + scene.yore.starPoints().size() +
                                                     scene.yore.outerArc().size() + scene.yore.innerArc().size());
}
BENCHMARK(BM_YoreFrameGeometry)->Unit(benchmark::kMicrosecond);

} // namespace
