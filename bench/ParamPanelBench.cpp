// The parameter panel's CPU time per frame over the demo's own script: built with every
// namespace's section open (ImGui's frame, the panel's rows and the draw lists, not the GL
// submission), and what a frame of developer mode pays for it while it is hidden: the key gate
// looked at where the developer keys are read, twice a frame.
#include "BenchDemoData.h"
#include "core/VirtualKeys.h"
#include "developer/Gui.h"
#include "developer/InputGate.h"
#include "developer/ParamPanel.h"
#include "script/Params.h"
#include "window/GLWindow.h"

#include <benchmark/benchmark.h>

using namespace democore;

static void BM_ParamPanelEverySectionOpen(benchmark::State& state)
{
    BenchDemoData::get();
    Gui gui(Gui::Options{false, Gui::DefaultFontFile});
    ParamPanel panel;
    panel.setAllOpen(true);
    Gui::Input input;
    input.width = BenchDemoData::Width;
    input.height = static_cast<int>(state.range(0));
    input.keyDown = [](int) { return false; };
    for (auto _ : state) {
        gui.beginFrame(input);
        panel.build(Params::instance(), "summer");
        gui.endFrame();
    }
    state.counters["vertices"] = gui.vertexCount();
}
BENCHMARK(BM_ParamPanelEverySectionOpen)->Arg(720)->Arg(1080)->Unit(benchmark::kMicrosecond);

static void BM_ParamPanelHidden(benchmark::State& state)
{
    GLWindow window;
    InputGate gate;
    const InputGate::IsDown isDown = [&window](int vk) { return window.keyDown(vk); };
    for (auto _ : state) {
        gate.refresh(isDown);
        gate.refresh(isDown);
        benchmark::DoNotOptimize(gate.passes(vk::J));
    }
}
BENCHMARK(BM_ParamPanelHidden);
