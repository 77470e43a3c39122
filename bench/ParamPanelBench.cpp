// The parameter panel's CPU time per frame over the demo's own script: built with every
// namespace's section open (ImGui's frame, the panel's rows and the draw lists, not the GL
// submission), and what a frame of developer mode pays for it while it is hidden: the key gate
// looked at where the developer keys are read, twice a frame. And the panel over a 200,000-line
// script with the live tuning behind it: the frame that opens it (the rows listed), and frames
// after it with the sections as they open by default or every one open, with no edit and with
// one unsaved (the changed marks looked up for every row on screen).
#include "BenchDemoData.h"
#include "app/DeveloperMode.h"
#include "LargeScript.h"
#include "core/VirtualKeys.h"
#include "developer/Gui.h"
#include "developer/InputGate.h"
#include "developer/ParamPanel.h"
#include "script/Params.h"
#include "sync/SyncManager.h"
#include "window/GLWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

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

namespace {

// The large script on disk and opened for editing, with its stores.
struct LargeTuning {
    LargeTuning()
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << largeScript();
        mode.load(false);
    }
    ~LargeTuning() { std::filesystem::remove(path); }
    LargeTuning(const LargeTuning&) = delete;
    LargeTuning& operator=(const LargeTuning&) = delete;

    QuietLog quiet;
    std::string path = (std::filesystem::temp_directory_path() / "sorrelvane-large-script.txt").string();
    democore::Params params;
    democore::SyncManager sync;
    DeveloperMode mode{path, params, sync};
};

Gui::Input largeInput()
{
    Gui::Input input;
    input.width = BenchDemoData::Width;
    input.height = BenchDemoData::Height;
    input.keyDown = [](int) { return false; };
    return input;
}

} // namespace

// The frame that shows the panel for the first time over the large script.
static void BM_ParamPanelOpensLargeScript(benchmark::State& state)
{
    LargeTuning tuning;
    Gui gui(Gui::Options{false, Gui::DefaultFontFile});
    const Gui::Input input = largeInput();
    for (auto _ : state) {
        ParamPanel panel(&tuning.mode);
        gui.beginFrame(input);
        panel.build(tuning.params, "scene17");
        gui.endFrame();
    }
    state.counters["lines"] = 200000;
}
BENCHMARK(BM_ParamPanelOpensLargeScript)->Unit(benchmark::kMillisecond);

// Every frame after: arg 0 the sections as they open (the current scene's), 1 every section
// open; arg 1 of the second pair: one value edited and unsaved. The longest frame is reported.
static void BM_ParamPanelLargeScriptFrame(benchmark::State& state)
{
    LargeTuning tuning;
    if (state.range(1) == 1) {
        const ParamRef ref{"scene17", "speed0", ParamType::Float};
        tuning.mode.beginEdit(ref);
        tuning.mode.updateEdit(ref, 0.5f);
        tuning.mode.commitEdit(ref);
    }
    Gui gui(Gui::Options{false, Gui::DefaultFontFile});
    ParamPanel panel(&tuning.mode);
    panel.setAllOpen(state.range(0) == 1);
    const Gui::Input input = largeInput();
    double longest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        gui.beginFrame(input);
        panel.build(tuning.params, "scene17");
        gui.endFrame();
        const auto took = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, std::chrono::duration<double, std::milli>(took).count());
    }
    state.counters["longest_ms"] = longest;
    state.counters["vertices"] = gui.vertexCount();
}
BENCHMARK(BM_ParamPanelLargeScriptFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);
