// The timeline strip as an editor over a hostile trigger list of 200,000 entries: the hit test
// under the pointer, the redraw after an edit (the sync data read again, laid out, the frame's
// shapes built), both at the whole demo and zoomed in; goal under 1 ms a frame each. And the
// deletion of all of them, chosen with one box, as one undoable step, and its undo.
#include "core/Log.h"
#include "developer/TimelineEditor.h"
#include "developer/TimelineStrip.h"
#include "editing/EditHistory.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int Count = 200'000;
constexpr int EndTime = 2'000'000;
constexpr int Width = 1920;
constexpr int Height = 1080;

std::string hostileScript()
{
    std::string s = "bpm beat\n{\n\tbpm = 120\n}\nevent fade\n{\n\ttime = 1000\n\tlength = 5000\n}\ntrigger hits\n{\n";
    for (int i = 0; i < Count; ++i)
        s += "\t" + std::to_string(i * 10) + " 100\n";
    return s + "}\n";
}

float measure(const std::string& text) { return 0.5f * static_cast<float>(text.size()); }

struct Hostile {
    std::ostringstream quiet;
    democore::Params params;
    democore::SyncManager sync;
    democore::ScriptDocument document;
    std::unique_ptr<democore::EditHistory> history;

    Hostile()
    {
        democore::Log::redirect(&quiet);
        democore::ScriptLoader loader;
        document = democore::ScriptDocument::load("hostile.txt", hostileScript(), loader, params, sync);
        history = std::make_unique<democore::EditHistory>(document, params, sync);
    }
    ~Hostile() { democore::Log::redirect(nullptr); }
    Hostile(const Hostile&) = delete;
    Hostile& operator=(const Hostile&) = delete;

    // As the strip reads it: zoomed in, only the ticks near the view.
    democore::SyncTimeline timeline(const democore::TimelineStripLayout::Zoom& zoom) const
    {
        const double width = zoom.view.to - zoom.view.from;
        const bool all = zoom.view.from <= 0.0 && zoom.view.to >= EndTime;
        return democore::SyncTimeline::build(sync, {}, 0, EndTime, {}, all ? 0 : static_cast<int>(zoom.view.from - width),
                                             all ? EndTime : static_cast<int>(zoom.view.to + width));
    }
};

Hostile& hostile()
{
    static Hostile data;
    return data;
}

// state.range(0): 1 zoomed in to ten seconds, 0 the whole span.
democore::TimelineStripLayout::Zoom zoomOf(const benchmark::State& state)
{
    return state.range(0) ? democore::TimelineStripLayout::Zoom{{1'000'000.0, 1'010'000.0}}
                          : democore::TimelineStripLayout::Zoom{{0.0, static_cast<double>(EndTime)}};
}

void BM_StripHitTest(benchmark::State& state)
{
    auto& data = hostile();
    const auto timeline = data.timeline(zoomOf(state));
    const democore::TimelineStripLayout layout(timeline, Width, Height, &measure, zoomOf(state));
    const auto& row = layout.rows()[layout.listRow(0)];
    const float y = (row.top + row.bottom) * 0.5f;
    float x = layout.timeLeft();
    for (auto _ : state) {
        benchmark::DoNotOptimize(democore::TimelineEditor::hitTest(layout, timeline, x, y, 0.0));
        x = x < layout.timeRight() ? x + 7.0f : layout.timeLeft();
    }
}
BENCHMARK(BM_StripHitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One trigger moved, then everything the strip does before it draws again.
void BM_StripRedrawAfterEdit(benchmark::State& state)
{
    auto& data = hostile();
    const auto sites = data.document.triggerSites("hits");
    democore::TimelineStrip strip;
    strip.setZoom(zoomOf(state));
    int shift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shift = shift == 0 ? 5 : 0;
        data.history->setValue(sites[Count / 2], (Count / 2) * 10 + shift);
        state.ResumeTiming();
        strip.setTimeline(data.timeline(zoomOf(state)));
        strip.prepare(Width, Height, &measure);
        strip.buildFrame(1'005'000, {});
        benchmark::DoNotOptimize(strip.lines().data());
    }
    state.counters["lines"] = static_cast<double>(strip.lines().size() / 2);
}
// The edit itself is left out of the time (and bounds the iterations: it walks the list).
BENCHMARK(BM_StripRedrawAfterEdit)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);

// Every trigger chosen by one box and deleted: one step; then undone.
void BM_StripDeleteAllAndUndo(benchmark::State& state)
{
    auto& data = hostile();
    for (auto _ : state) {
        const auto sites = data.document.triggerSites("hits");
        const auto steps = data.history->steps();
        data.history->removeTriggers(sites);
        if (data.sync.triggerLists().at("hits").count() != 0 || data.history->steps() != steps + 1)
            state.SkipWithError("not one step deleting every trigger");
        data.history->undo();
        if (data.sync.triggerLists().at("hits").count() != Count)
            state.SkipWithError("the undo did not bring them all back");
    }
}
BENCHMARK(BM_StripDeleteAllAndUndo)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
