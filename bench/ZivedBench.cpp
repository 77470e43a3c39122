// What the meadow scene costs: growing the meadow from the seed (once per init and per developer
// reload), and the CPU side of a frame at 60 Hz: its update steps (meadow sway, wind, camera,
// cue reads) and the building of the vertex batches both passes send. The per-vertex Bezier
// evaluation the batches replace is measured beside them for comparison.
#include "sync/SyncManager.h"
#include "core/Log.h"
#include "scenes/Zived.h"
#include "scenes/zived/Meadow.h"
#include "scenes/zived/MeadowSettings.h"
#include "render/VertexBatch.h"
#include "script/Params.h"
#include "app/DemoLoads.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

using democore::Flower;
using democore::Meadow;
using democore::MeadowSettings;
using democore::Petal;
using democore::VertexBatch;
using demomath::BezierCurve;

// The committed script, loaded once; its log lines are kept out of the figures.
MeadowSettings demoSettings()
{
    static std::ostringstream sink;
    static const MeadowSettings settings = [] {
        democore::Log::redirect(&sink);
        democore::loadScript(std::string(SOURCE_ROOT) + "/data/script.txt");
        democore::Params::instance().useNamespace("zived");
        return MeadowSettings::read(democore::Params::instance());
    }();
    return settings;
}

void BM_GrowMeadow(benchmark::State& state)
{
    const MeadowSettings settings = demoSettings();
    Meadow meadow;
    for (auto _ : state) {
        meadow.grow(settings);
        benchmark::DoNotOptimize(meadow.flowers().data());
    }
    state.counters["flowers"] = static_cast<double>(settings.flowerCount);
    state.counters["stalks"] = static_cast<double>(settings.timothyCount);
}
BENCHMARK(BM_GrowMeadow)->Unit(benchmark::kMicrosecond);

// Every drawn point evaluated from both Bezier curves, as drawing straight from the curves
// would: the cost the sampled curves take away.
void blendEvaluated(VertexBatch& batch, const BezierCurve& a, const BezierCurve& b, float w, float alpha)
{
    batch.beginRun();
    for (float t = 0.0f; t < 1.0f; t += 0.05f) {
        const demomath::Vector3 p = a.getValue(t);
        batch.add(p + (b.getValue(t) - p) * w, demomath::Color3(1, 1, 1), alpha);
    }
    batch.endRun();
}

void ribbonEvaluated(VertexBatch& batch, const BezierCurve& a, const BezierCurve& b, const BezierCurve& m,
                     const BezierCurve& n, float w)
{
    batch.beginRun();
    for (float t = 0.0f; t < 1.0f; t += 0.05f) {
        const demomath::Vector3 p = a.getValue(t);
        const demomath::Vector3 q = m.getValue(t);
        batch.add(p + (b.getValue(t) - p) * w, demomath::Color3(1, 1, 1), 0.1f);
        batch.add(q + (n.getValue(t) - q) * w, demomath::Color3(1, 1, 1), 0.1f);
    }
    batch.endRun();
}

void BM_FlowerFrameEvaluatingCurves(benchmark::State& state)
{
    Meadow meadow;
    meadow.grow(demoSettings());
    VertexBatch lines;
    VertexBatch ribbons;
    for (auto _ : state) {
        lines.clear();
        ribbons.clear();
        for (const Flower& flower : meadow.flowers()) {
            const float w = flower.bend();
            for (const Petal& p : flower.petals()) {
                blendEvaluated(lines, p.edgeARest(), p.edgeABent(), w, 0.3f);
                blendEvaluated(lines, p.edgeBRest(), p.edgeBBent(), w, 0.3f);
                blendEvaluated(lines, p.middleRest(), p.middleBent(), w, 0.1f);
                ribbonEvaluated(ribbons, p.edgeARest(), p.edgeABent(), p.middleRest(), p.middleBent(), w);
                ribbonEvaluated(ribbons, p.edgeBRest(), p.edgeBBent(), p.middleRest(), p.middleBent(), w);
            }
            blendEvaluated(lines, flower.stemRest(), flower.stemBent(), w, 0.4f);
        }
        benchmark::DoNotOptimize(lines.vertices().data());
        benchmark::DoNotOptimize(ribbons.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(lines.vertices().size() + ribbons.vertices().size());
}
BENCHMARK(BM_FlowerFrameEvaluatingCurves)->Unit(benchmark::kMicrosecond);

void BM_FlowerFrameFromSamples(benchmark::State& state)
{
    Meadow meadow;
    meadow.grow(demoSettings());
    float time = 0.0f;
    for (auto _ : state) {
        meadow.updateFlowers(time, 0.3f, demomath::Color3(1, 0.5f, 0.8f));
        meadow.buildFlowers(1.0f);
        time += 0.0003f;
        benchmark::DoNotOptimize(meadow.flowerLines().vertices().data());
    }
    state.counters["vertices"] =
        static_cast<double>(meadow.flowerLines().vertices().size() + meadow.flowerRibbons().vertices().size());
}
BENCHMARK(BM_FlowerFrameFromSamples)->Unit(benchmark::kMicrosecond);

void BM_GrassFrameFromSamples(benchmark::State& state)
{
    Meadow meadow;
    meadow.grow(demoSettings());
    float time = 0.0f;
    for (auto _ : state) {
        meadow.updateGrass(time);
        meadow.buildGrass();
        time += 0.0003f;
        benchmark::DoNotOptimize(meadow.grassLines().vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(meadow.grassLines().vertices().size());
}
BENCHMARK(BM_GrassFrameFromSamples)->Unit(benchmark::kMicrosecond);

// The whole CPU side of one 60 Hz frame of the scene: two 10 ms steps (a 16.7 ms frame runs one
// or two) and the batch building, in a flower part (arg 84000 ms) and a grass part (95000 ms).
void BM_ZivedFrameWork(benchmark::State& state)
{
    demoSettings();
    democore::Zived scene;
    scene.init();
    const int time = static_cast<int>(state.range(0));
    democore::SyncManager::instance().clock().set(time);
    scene.setPosition(static_cast<float>(time - 75000) / 59000.0f);
    // A full wind: its particles are born one per step.
    for (int i = 0; i < 2000; ++i)
        scene.update();
    for (auto _ : state) {
        scene.update();
        scene.update();
        scene.buildFrame(democore::Zived::currentPhase());
    }
}
BENCHMARK(BM_ZivedFrameWork)->Arg(84000)->Arg(95000)->Unit(benchmark::kMicrosecond);

} // namespace
