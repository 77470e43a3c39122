/*
 * Runs the developer aids around a demo: live tuning, reload on save, the error panel, the
 * timeline strip, the parameter panel and the timings. The DeveloperMode made before the scenes
 * start is what the reload, the strip's editor and the panel all work on; without it they get a
 * null pointer. Within a frame the strip is edited and drawn before the panel, and both share one
 * pointer reading. The panel then tells the key gate what it claims, and the strip goes by that
 * claim in the next frame.
 */
#include "app/DeveloperTools.h"

#include "app/DemoLoads.h"
#include "app/System.h"
#include "audio/SoundStream.h"
#include "core/Log.h"
#include "core/VirtualKeys.h"
#include "resources/ResourceBlocks.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"
#include "window/GLWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace democore {

DeveloperTools::DeveloperTools(Demo& demo, std::string scriptPath) : demo_(demo), scriptPath_(std::move(scriptPath)) {}

DeveloperTools::~DeveloperTools()
{
    // The demo holds only a plain pointer to the live tuning, so it is taken back before the
    // members, and the tuning with them, are destroyed.
    if (developerMode_)
        demo_.setDeveloperMode(nullptr);
    // The panel's renderer lets go of its font texture while the GL context still exists.
    paramPanel_.reset();
    gui_.reset();
}

void DeveloperTools::beforeScenesStart()
{
    if (!System::instance().isDeveloperMode() || !panelEnabled_)
        return;
    // The script once more, now with its sites, into the stores the scenes read; the config
    // block was applied by the first load, and again it would undo the setup dialog's sound.
    DeveloperMode::Hooks hooks;
    hooks.prepareLoader = [](ScriptLoader& loader) { ResourceBlocks::registerWith(loader); };
    hooks.applyConfig = &applyConfig;
    // The tuning reports into the same list that drawOver hands to the error panel.
    hooks.problems = &demo_.loadProblems();
    developerMode_ =
        std::make_unique<DeveloperMode>(scriptPath_, Params::instance(), SyncManager::instance(), std::move(hooks));
    developerMode_->load(false);
    demo_.setDeveloperMode(developerMode_.get());
}

void DeveloperTools::afterScenesStart()
{
    if (System::instance().isDeveloperMode())
        reloadOnSave_ = std::make_unique<ReloadOnSave>(scriptPath_);
}

void DeveloperTools::beforeUpdate()
{
    System& system = System::instance();
    // The mode is asked again here, so a watch made at the start rests while the mode is off.
    // Without live tuning the pointer is null and a settled save reloads with no check for unsaved
    // edits.
    if (reloadOnSave_ && system.isDeveloperMode())
        reloadOnSave_->update(demo_, system.timer().lastTick(), developerMode_.get());
}

void DeveloperTools::drawOver()
{
    System& system = System::instance();
    if (system.isDeveloperMode())
        errorPanel_.draw(demo_.loadProblems());
    // Not guarded by the mode here, since a pinned strip is drawn outside developer mode too. The
    // panel comes after it, so it lies over the strip.
    drawTimelineStrip();
    drawParamPanel();
    if (glStats_ && system.isDeveloperMode())
        glStats_->update(system.timer().lastTick(), system.getTime());
}

void DeveloperTools::endOfDemo(bool looped)
{
    if (looped)
        writeFrameTimes();
    // Outside the looped test, so unsaved edits reach the recovery file even when no frame ran.
    if (developerMode_)
        developerMode_->writeRecoveryIfUnsaved();
}

// A frame lasts from one frame's clock tick to the next one's.
void DeveloperTools::timeFrame()
{
    System& system = System::instance();
    const auto now = std::chrono::steady_clock::now();
    // The first call has no frame behind it (-1) and only starts the clock. Later calls file the
    // elapsed host time under the demo time at which that frame began: calls at 100.0 and 116.5 ms
    // add 16.5 ms.
    if (system.isDeveloperMode() && frameDemoTime_ >= 0)
        frameTimes_.add(std::chrono::duration<double, std::milli>(now - frameStart_).count(), frameDemoTime_);
    // Kept outside developer mode too, or the first frame measured after switching it on would
    // span the whole time it was off.
    frameStart_ = now;
    frameDemoTime_ = system.getTime();
}

void DeveloperTools::writeFrameTimes() const
{
    const std::string log = Log::filePath();
    if (frameTimes_.size() == 0 || log.empty())
        return;
    // A log at out/demo.log gives out/frametimes.txt.
    const auto path = std::filesystem::path(log).parent_path() / FrameTimesFile;
    std::ofstream out(path, std::ios::trunc);
    // Flushed before the test below, so that a failure to write out the buffer shows in the
    // stream's state instead of passing unseen when the stream closes.
    out << FrameTimes::format(frameTimes_.summary(), "frame") << std::flush;
    if (!out)
        Log::warn("cannot write the frame times " + path.string() + " (" + std::strerror(errno) + ")");
}

PointerState DeveloperTools::framePointer()
{
    // The reading is kept until eventTaken clears it, so the strip and the panel cannot see two
    // different pointers in one frame.
    if (!pointer_)
        pointer_ = System::instance().window().readPointer();
    return *pointer_;
}

void DeveloperTools::drawTimelineStrip()
{
    System& system = System::instance();
    DeveloperKeys& keys = demo_.developerKeys();
    if (!stripPinned_ && !(system.isDeveloperMode() && keys.stripShown())) {
        stripRead_ = false; // read the sync data afresh when it is turned on again
        return;
    }
    // Before the timeline is read below, because an edit may change the store and the editor sets
    // the view that decides which ticks are needed.
    if (system.isDeveloperMode())
        editTimelineStrip();
    // Every edit moves the store's revision: the strip follows in the same frame. Zoomed in, only
    // the ticks near the view are read, so a hostile list costs what its part in view costs.
    const SyncManager& sync = SyncManager::instance();
    const StripView& shown = stripEditor_.view();
    // A zoomed view asks for one width more on each side: 10000 to 14000 ms, 4000 wide, asks for
    // 6000 to 18000.
    const std::pair<int, int> ticks = shown.zoomed()
                                          ? std::pair<int, int>(static_cast<int>(shown.from() - shown.width()),
                                                                static_cast<int>(shown.to() + shown.width()))
                                          : std::pair<int, int>(0, system.endTime());
    // What was read still serves while it covers what is asked for. Zooming on from 6000..18000 to
    // a view of 11000 to 13000 needs only 9000..15000 and reads nothing new; a pan past the edge
    // does. The whole view wants exactly 0 to the end time.
    const bool inside = ticks.first >= stripTicks_.first && ticks.second <= stripTicks_.second &&
                        (shown.zoomed() || stripTicks_ == ticks);
    if (!stripRead_ || stripRevision_ != sync.revision() || !inside) {
        std::vector<TimelineSpan> scenes;
        for (const auto& entry : demo_.timeline())
            scenes.push_back({entry->name, entry->start, entry->end, entry->layer});
        strip_.setTimeline(
            SyncTimeline::build(sync, std::move(scenes), 0, system.endTime(), {}, ticks.first, ticks.second));
        stripRevision_ = sync.revision();
        stripTicks_ = ticks;
        stripRead_ = true;
    }
    const StripView& view = stripEditor_.view();
    // The envelope is made present before the music is looked at, so a demo without a SoundStream
    // gets an empty one and the attempt is not repeated each frame. A demo of 180000 ms asks for
    // 18000 columns, or MaxColumns if that is less.
    if (view.zoomed() && !wave_) {
        // One column each 10 ms of the whole demo, once: every view is taken from it.
        wave_.emplace();
        if (const auto* music = dynamic_cast<const SoundStream*>(system.music()))
            *wave_ = WaveEnvelope::build(music->decoded(), 0, system.endTime(),
                                         std::min(WaveEnvelope::MaxColumns, system.endTime() / 10));
    }
    strip_.setZoom({{view.from(), view.to()}, wave_ ? &*wave_ : nullptr, system.endTime()});
    // Read after the editing, which may have set the clock for a seek.
    const int now = SyncManager::instance().clock().now();
    if (frameTimes_.size() > 0)
        strip_.setNote(FrameTimes::formatRecent(frameTimes_.lastSecond()));
    strip_.draw(now, keys.marksUntil(now));
    logStripLayout();
}

// Where the strip's rows and times stand, once for each new layout: what a script driving the
// mouse (or a maker reading the log) needs to find them.
void DeveloperTools::logStripLayout()
{
    const TimelineStripLayout* layout = strip_.layout();
    if (!layout || !System::instance().isDeveloperMode())
        return;
    // The line reads like "timeline strip 1280x200: 0..180000 ms over x 90..1270, ruler 0-20",
    // followed by the other named rows with their top and bottom.
    std::ostringstream line;
    line << "timeline strip " << layout->width() << "x" << layout->height() << ": " << std::lround(layout->view().from)
         << ".." << std::lround(layout->view().to) << " ms over x " << layout->timeLeft() << ".." << layout->timeRight();
    for (const auto& row : layout->rows())
        if (!row.name.empty())
            line << ", " << (row.kind == TimelineStripLayout::RowKind::Grid ? std::string("ruler") : row.name) << " "
                 << row.top << "-" << row.bottom;
    if (line.str() == loggedLayout_)
        return;
    loggedLayout_ = line.str();
    Log::write(loggedLayout_);
}

void DeveloperTools::editTimelineStrip()
{
    System& system = System::instance();
    DeveloperKeys& keys = demo_.developerKeys();
    // Both come from the strip as it was last read and drawn, so the pointer is matched against
    // the picture the maker saw. They are missing until the strip has been drawn once.
    const SyncTimeline* timeline = strip_.timeline();
    const TimelineStripLayout* layout = strip_.layout();
    const SyncTimeline* beats = timeline;
    const int end = system.endTime();
    double minSpan = 1000.0;
    // The closest zoom shows four beats, 2000 ms for beats of 500 ms, or one second without a
    // grid. The span is set before the early return, as drawTimelineStrip reads the view even when
    // there is nothing to edit yet.
    if (beats && beats->hasGrid())
        minSpan = 4.0 * beats->beatMs();
    stripEditor_.view().setSpan(end, minSpan);
    if (!timeline || !layout) {
        strip_.setOverlay({}, {}, {});
        return;
    }
    // Fetched each frame and not stored, because a reload makes a new history. Null without live
    // tuning.
    EditHistory* history = developerMode_ ? &developerMode_->edits() : nullptr;
    const InputGate& gate = keys.gate();
    TimelineEditor::Input input;
    input.pointer = gate.pointerForStrip(framePointer());
    input.shift = system.keyDown(vk::Shift);
    input.free = system.keyDown(vk::Control);
    input.deleteKey = gate.passes(vk::Delete) && system.keyPressed(vk::Delete);
    input.armKey = gate.passes(vk::Insert) && system.keyPressed(vk::Insert);
    // Host time, which runs on while the demo is paused.
    input.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    input.now = SyncManager::instance().clock().now();
    input.endTime = end;
    input.revision = SyncManager::instance().revision();
    // A copy, to tell after the frame whether the armed target changed.
    const std::string armed = stripEditor_.armed();
    const auto result = stripEditor_.frame(input, *layout, *timeline, history);
    if (stripEditor_.armed() != armed)
        Log::write(stripEditor_.armed().empty() ? std::string("taps off") : "taps go to " + stripEditor_.armed());
    // The name is looked up first because at() throws for one the store does not hold.
    if (!result.movedEvent.empty())
        if (const auto& events = SyncManager::instance().events(); events.count(result.movedEvent))
            Log::write("event ", result.movedEvent, " now at ", events.at(result.movedEvent).getTime(), " ms for ",
                       events.at(result.movedEvent).getLength(), " ms");
    if (result.seek) {
        system.jumpTo(*result.seek);
        // The sync clock is set at once, so the rest of this frame draws the new place instead of
        // waiting for the next tick.
        SyncManager::instance().clock().set(system.getTime());
    }
    // A tap: the music where it was heard when the key went down, not when this frame read it.
    const WindowEvent& event = system.window().lastEvent();
    if (event.type == WindowEvent::Type::KeyDown && event.key == vk::B && gate.passes(vk::B) &&
        !stripEditor_.armed().empty()) {
        const auto* music = dynamic_cast<const SoundStream*>(system.music());
        // Without a playing channel there is no heard position, and the tap is dropped.
        if (music && music->hasChannel()) {
            const double heard = music->heardAt(event.hostNs);
            if (const auto at = stripEditor_.tap(heard, input.free, *layout, *timeline, history, end))
                Log::write("tap on ", stripEditor_.armed(), " at ", *at, " ms: heard ", heard, " ms at key ",
                           event.hostNs, " ns, frame heard ", music->getPosition(), " ms");
        }
    }
    std::vector<TimelineStripLayout::Box> boxes;
    std::vector<TimelineStripLayout::Line> lines;
    std::vector<TimelineStripLayout::Label> labels;
    // Collected last, so the overlay includes what this frame's drag or tap did.
    stripEditor_.addOverlay(*layout, *timeline, history, boxes, lines, labels);
    strip_.setOverlay(std::move(boxes), std::move(lines), std::move(labels));
}

void DeveloperTools::enableParamPanel(Gui::Options options)
{
    panelEnabled_ = true;
    guiOptions_ = std::move(options);
}

// The scene of the timeline entry that holds the current time (the top layer where two do).
std::string DeveloperTools::currentScene() const
{
    const int now = SyncManager::instance().clock().now();
    const TimelineEntry* current = nullptr;
    // With >= the later entry wins on equal layers: of active entries on layers 1, 2 and 2, the
    // third is taken. No active entry gives an empty name.
    for (const auto& entry : demo_.timeline())
        if (entry->isActive(now) && (!current || entry->layer >= current->layer))
            current = entry.get();
    return current ? current->name : std::string();
}

void DeveloperTools::drawParamPanel()
{
    if (!panelEnabled_)
        return;
    System& system = System::instance();
    DeveloperKeys& keys = demo_.developerKeys();
    GLWindow& window = system.window();
    const bool shown = system.isDeveloperMode() && keys.panelShown();
    // Runs only when the panel appears or goes, including when developer mode is switched off
    // under it. Releasing the gate keeps a hidden panel from holding keys or the mouse, and
    // clearing guiFrame_ keeps the hidden time out of the next elapsed time.
    if (shown != panelWasShown_) {
        // Typed text is only wanted while the panel is up; full screen hides the cursor otherwise.
        window.setTextInput(shown);
        window.setCursorShown(shown);
        keys.gate().setTaken(false, false);
        panelWasShown_ = shown;
        guiFrame_ = {};
    }
    if (!shown)
        return;
    // Made at the first showing and kept while hidden. The destructor drops the two in reverse
    // order.
    if (!gui_) {
        gui_ = std::make_unique<Gui>(guiOptions_);
        paramPanel_ = std::make_unique<ParamPanel>(developerMode_.get());
    }
    const auto now = std::chrono::steady_clock::now();
    Gui::Input input;
    input.width = window.width();
    input.height = window.height();
    if (guiFrame_ != std::chrono::steady_clock::time_point{})
        input.seconds = std::chrono::duration<double>(now - guiFrame_).count();
    guiFrame_ = now;
    input.pointer = framePointer();
    input.text = window.readText();
    input.keyDown = [&system](int vk) { return system.keyDown(vk); };
    gui_->beginFrame(input);
    paramPanel_->build(Params::instance(), currentScene());
    gui_->endFrame();
    // Asked after the frame is built, when the Gui knows what it uses; the claim stands until the
    // next build or until the panel is hidden.
    keys.gate().setTaken(gui_->wantsKeyboard(), gui_->wantsMouse());
}

} // namespace democore
