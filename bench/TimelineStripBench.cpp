// What the developer timeline strip adds to a frame, with the demo's own script: building the
// frame's shapes from the kept layout (the per-frame CPU work), laying it out afresh (only when
// it is turned on, after a reload or a resize), and its GL calls under the software driver,
// scissored to one pixel so that mostly the CPU cost of issuing them is left. Goal: under
// 0.2 ms a frame for the shapes and the calls together.
#include "BenchDemoData.h"

#include "sync/SyncManager.h"
#include "app/DemoTimeline.h"
#include "developer/TimelineStrip.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int EndTime = 199000;

// Ten marks spread over the demo, as a developer might have taken them.
std::vector<democore::TimelineMark> someMarks()
{
    std::vector<democore::TimelineMark> marks;
    for (int i = 0; i < 10; ++i)
        marks.push_back({i * 19000 + 500, i * 19000 + 2500});
    return marks;
}

democore::SyncTimeline demoTimeline()
{
    BenchDemoData::get();
    return democore::SyncTimeline::build(democore::SyncManager::instance(), democore::DemoTimeline::spans(), 0,
                                         EndTime);
}

float measure(const std::string& text)
{
    const democore::Font* font = democore::FontManager::instance().getFont("debugfont");
    return font ? font->getTextWidth(text) / font->getLineHeight() : 0.5f * static_cast<float>(text.size());
}

// Per frame: the kept layout's shapes copied, the marks and the cursor added.
void BM_StripFrameShapes(benchmark::State& state)
{
    democore::TimelineStrip strip;
    strip.setTimeline(demoTimeline());
    strip.prepare(BenchDemoData::Width, BenchDemoData::Height, &measure);
    const auto marks = someMarks();
    int t = 0;
    for (auto _ : state) {
        strip.buildFrame(t, marks);
        benchmark::DoNotOptimize(strip.lines().data());
        t = t < EndTime ? t + 16 : 0;
    }
    state.counters["vertices"] = static_cast<double>(strip.quads().size() + strip.lines().size());
    state.counters["labels"] = static_cast<double>(strip.layout()->labels().size());
}
BENCHMARK(BM_StripFrameShapes)->Unit(benchmark::kMicrosecond);

// When the strip is turned on or the script reloaded: the sync data read and laid out anew.
void BM_StripRebuild(benchmark::State& state)
{
    demoTimeline();
    democore::TimelineStrip strip;
    for (auto _ : state) {
        strip.setTimeline(demoTimeline());
        strip.prepare(BenchDemoData::Width, BenchDemoData::Height, &measure);
        strip.buildFrame(45000, {});
        benchmark::DoNotOptimize(strip.lines().data());
    }
}
BENCHMARK(BM_StripRebuild)->Unit(benchmark::kMicrosecond);

// A whole frame's strip through GL, shapes and text included; state.range(0) = 1 scissors the
// rasterising away to leave the cost of the calls.
void BM_StripDraw(benchmark::State& state)
{
    if (!BenchDemoData::get().hasGL()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    democore::TimelineStrip strip;
    strip.setTimeline(demoTimeline());
    const auto marks = someMarks();
    if (state.range(0)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    int t = 0;
    for (auto _ : state) {
        strip.draw(t, marks);
        glFinish();
        t = t < EndTime ? t + 16 : 0;
    }
    glDisable(GL_SCISSOR_TEST);
}
BENCHMARK(BM_StripDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
