// What Summer costs a frame: one step of the rain at its full 5000 particles, one whole update
// step of the scene, and one frame's draw. The scene and its draw need a GL context (the
// caustics cross-fade renders in every update step); without a display those two are skipped.
// The draw is measured twice: with rasterisation cut to one pixel by a scissor rectangle, which
// leaves the CPU work of issuing the frame's draw calls (the software driver's vertex work
// included), and as a whole rendered frame for reference. Goal: the update steps of a 60 Hz
// frame (100 / 60 of them) plus its draw calls under 1 ms.
#include "BenchDemoData.h"

#include "sync/SyncManager.h"
#include "core/math/MathUtils.h"
#include "scenes/Summer.h"
#include "scenes/WindParticleSystem.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void fillRain(democore::WindParticleSystem& wind)
{
    wind.reset(democore::Summer::RainParticles, demomath::Vector3(-20.0f, -2.0f, -20.0f),
               demomath::Vector3(20.0f, 20.0f, 20.0f));
    wind.setDirection(demomath::Vector3(1.0f, -1.0f, 0.0f));
    wind.setSpeedRange(demomath::Range(0.01f, 0.03f));
    wind.setAlphaRange(demomath::Range(0.2f, 0.6f));
    wind.setEnergyRange(demomath::Range(1.5f, 3.5f));
    wind.setFixedColor(true, demomath::Color3(1.0f, 0.6f, 0.4f));
    for (int i = 0; i < democore::Summer::RainParticles; ++i)
        wind.step();
}

void BM_WindParticleStep(benchmark::State& state)
{
    democore::WindParticleSystem wind;
    fillRain(wind);
    for (auto _ : state) {
        wind.step();
        benchmark::DoNotOptimize(wind.particles().data());
    }
    state.counters["particles"] = static_cast<double>(wind.particles().size());
}
BENCHMARK(BM_WindParticleStep)->Unit(benchmark::kMicrosecond);

// The real data set in a hidden window, and Summer initialised and run for
// a while into its sun phase with the rain at full strength. Made once for the GL benchmarks.
class SummerStage {
public:
    static SummerStage* get()
    {
        static std::unique_ptr<SummerStage> stage = std::make_unique<SummerStage>();
        return stage->ok_ ? stage.get() : nullptr;
    }

    SummerStage()
    {
        if (!BenchDemoData::get().hasGL())
            return;
        summer_.init();
        // Into the sun phase, with the rain grown to its limit.
        for (int step = 0; step < democore::Summer::RainParticles + 10; ++step)
            advance();
        ok_ = true;
    }

    // One 10 ms step of the demo clock, looping over the sun phase (36 s to 50 s).
    void advance()
    {
        time_ = time_ >= 50000 ? 36000 : time_ + 10;
        democore::SyncManager::instance().clock().set(time_);
        summer_.setPosition(static_cast<float>(time_ - 15000) / 60000.0f);
        summer_.update();
        BenchDemoData::get().clearLog();
    }

    democore::Summer& summer() { return summer_; }

private:
    democore::Summer summer_;
    int time_ = 36000;
    bool ok_ = false;
};

// The shared stage, or nothing after the benchmark is marked as skipped.
SummerStage* stageOrSkip(benchmark::State& state)
{
    SummerStage* stage = SummerStage::get();
    if (!stage)
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
    return stage;
}

// Times draw(stage) and the finishing of its GL work; scissored to one pixel, the CPU side of
// the calls is measured without the software rasteriser's fill.
template <class Draw>
void timeDraws(benchmark::State& state, bool scissored, Draw draw)
{
    SummerStage* stage = stageOrSkip(state);
    if (!stage)
        return;
    if (scissored) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    for (auto _ : state) {
        draw(*stage);
        glFinish();
    }
    glDisable(GL_SCISSOR_TEST);
}

void BM_SummerUpdateStep(benchmark::State& state)
{
    SummerStage* stage = stageOrSkip(state);
    if (!stage)
        return;
    for (auto _ : state)
        stage->advance();
    glFinish();
    state.counters["particles"] = static_cast<double>(stage->summer().wind().particles().size());
}
BENCHMARK(BM_SummerUpdateStep)->Unit(benchmark::kMicrosecond);

void BM_SummerDrawCalls(benchmark::State& state)
{
    timeDraws(state, true, [](SummerStage& stage) { stage.summer().draw(); });
}
BENCHMARK(BM_SummerDrawCalls)->Unit(benchmark::kMicrosecond);

// The rain's share of a frame: one pass of its 5000 points, scissored to one pixel.
void BM_WindDraw(benchmark::State& state)
{
    timeDraws(state, true, [](SummerStage& stage) { stage.summer().wind().draw(); });
}
BENCHMARK(BM_WindDraw)->Unit(benchmark::kMicrosecond);

void BM_SummerRenderedFrame(benchmark::State& state)
{
    timeDraws(state, false, [](SummerStage& stage) { stage.summer().draw(); });
}
BENCHMARK(BM_SummerRenderedFrame)->Unit(benchmark::kMillisecond);

} // namespace
