/*
 * Runs the demo offline, frame by frame, and turns the frames asked for into PNG files, a video, a
 * flash report or a mix of them. Control passes in a fixed order: paths are resolved, the
 * application opened, the schedule planned, the outputs opened, and then each slot is run,
 * checked, read back and handed on. The schedule needs the script's end time, so the application
 * must exist first, and the outputs need the schedule's kept frames. Setup steps that fail leave
 * their exit status in status_, while the per-frame and closing steps return theirs directly.
 */
#include "Capture.h"

#include "window/DisplayWatch.h"
#include "FrameSchedule.h"
#include "PngSequenceSink.h"
#include "ProgressBar.h"
#include "VideoSink.h"

#include "FlashAnalyzer.h"
#include "FlashReport.h"
#include "core/Interruption.h"

#include "app/Application.h"
#include "core/DataLocation.h"
#include "core/FrameTimes.h"
#include "core/Log.h"
#include "app/System.h"
#include "resources/FBOManager.h"
#include "scenes/kit/RenewalClock.h"
#include "resources/TextureManager.h"
#include "window/GLWindow.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace capture {

namespace fs = std::filesystem;

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold for bytes above 127.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

Capture::Capture(CaptureOptions options) : options_(std::move(options)) {}

// Hands the status straight back so that a caller can report and return in one expression. It does
// not touch status_: methods that return a bool, a pointer or a schedule must assign the result
// themselves. Status 0 makes it a mere notice, as preparePaths uses it for a problem that does not
// stop the run.
int Capture::fail(int status, const std::string& message) const
{
    std::fprintf(stderr, "sorrelvane-capture: %s\n", message.c_str());
    return status;
}

// Resolves the user's paths against the starting folder, then moves into the folder that holds
// data/, since the engine reads everything relative to it.
bool Capture::preparePaths()
{
    std::error_code ec;
    const auto location = democore::DataLocation::choose(democore::DataLocation::fromProcess(options_.dataDir));
    if (!location.dataFound()) {
        status_ = fail(BadRequest, options_.dataDir.empty()
                                       ? "no data/script.txt here; run from the directory that holds data/ "
                                         "or give --data DIR"
                                       : "--data " + options_.dataDir + ": " + location.problem());
        return false;
    }
    if (!location.problem().empty())
        fail(0, location.problem());
    root_ = location.root();
    democore::Log::openFile(location.logPath());

    // The path is made absolute here, while the starting folder is still current. A trailing slash
    // leaves no file name and is refused, and the parent folder must exist already, because unlike
    // the --frames folder it is not created.
    if (!options_.flashReport.empty()) {
        const fs::path file = fs::absolute(options_.flashReport, ec).lexically_normal();
        if (!file.has_filename() || fs::is_directory(file, ec) || !fs::is_directory(file.parent_path(), ec)) {
            status_ = fail(BadRequest, "--flash-report " + options_.flashReport +
                                           ": needs a file name in a folder that exists");
            return false;
        }
        flashReport_ = file.string();
    }
    if (!options_.framesDir.empty()) {
        const fs::path dir = fs::absolute(options_.framesDir, ec).lexically_normal();
        // The result of the creation is not what decides, since the folder may exist already. The
        // check after it does, and the error code only adds detail to the message.
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir)) {
            status_ = fail(BadRequest, "--frames " + options_.framesDir + ": cannot create that directory" +
                                           (ec ? " (" + ec.message() + ")" : ""));
            return false;
        }
        output_ = dir.string();
    } else if (!options_.videoFile.empty()) {
        const fs::path file = fs::absolute(options_.videoFile, ec).lexically_normal();
        if (!file.has_filename() || fs::is_directory(file, ec)) {
            status_ = fail(BadRequest, "--video " + options_.videoFile + ": that is a directory");
            return false;
        }
        if (!fs::is_directory(file.parent_path(), ec)) {
            status_ = fail(BadRequest, "--video " + options_.videoFile + ": the directory " +
                                           file.parent_path().string() + " does not exist");
            return false;
        }
        output_ = file.string();
    }

    // This has to stay the last step: each fs::absolute call above resolves against the current
    // folder, so moving earlier would place relative outputs under the data root.
    fs::current_path(root_, ec);
    if (ec) {
        status_ = fail(BadRequest, "cannot enter " + root_ + ": " + ec.message());
        return false;
    }
    return true;
}

// The script's song under data/audio/; names in the script are lower case, the file may not be.
std::string Capture::findSong() const
{
    const std::string song = democore::System::instance().song();
    if (song.empty())
        return {};
    const fs::path dir = fs::path("data") / "audio";
    std::error_code ec;
    // An exact match is tried first and spares the folder scan.
    if (fs::is_regular_file(dir / song, ec))
        return (dir / song).string();
    // The error-code overloads keep a missing or unreadable folder from throwing; the loop then
    // ends and the result is empty. Directory order is unspecified, so of two files that differ
    // only in case either one may be returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && lower(it->path().filename().string()) == lower(song))
            return it->path().string();
    return {};
}

// Makes the sink for the one output chosen, PNG frames or video, and returns null with status_ set
// when the video cannot be started. It relies on output_ from preparePaths and firstKeptMs_ from
// plan, so both must have run. A song that is not found costs a warning, not the capture.
std::unique_ptr<FrameSink> Capture::openSink(int frameCount)
{
    if (!options_.framesDir.empty()) {
        const auto naming =
            options_.atMs.empty() ? PngSequenceSink::Naming::ByIndex : PngSequenceSink::Naming::ByTime;
        return std::make_unique<PngSequenceSink>(output_, naming);
    }
    VideoSink::Settings settings;
    settings.outputPath = output_;
    settings.width = options_.width;
    settings.height = options_.height;
    settings.fps = options_.fps;
    // The sound starts at the first frame really kept, which can be later than --from. At 10 fps
    // the grid has a frame each 100 ms, so --from 0.25 keeps 300 ms as its first frame, and sound
    // cut at 250 ms would be 50 ms off.
    settings.fromMs = firstKeptMs_;
    settings.frameCount = frameCount;
    settings.audioPath = findSong();
    if (settings.audioPath.empty()) {
        const std::string& song = democore::System::instance().song();
        std::fprintf(stderr, "sorrelvane-capture: warning: %s; the video will be silent\n",
                     song.empty() ? "the script names no song" : ("data/audio/" + song + " not found").c_str());
    }
    auto sink = std::make_unique<VideoSink>(std::move(settings));
    if (!sink->start()) {
        status_ = fail(Failed, sink->error());
        return nullptr;
    }
    return sink;
}

// Reads the finished back buffer, before the swap, into top-row-first RGB.
bool Capture::grab(Frame& frame)
{
    // Rows are packed tightly at three bytes a pixel: 1280x720 gives 3840 bytes a row and 2764800
    // in all. The buffers are members, so with an unchanged size later frames reuse their memory.
    const int w = options_.width;
    const int h = options_.height;
    const std::size_t row = static_cast<std::size_t>(w) * 3;
    readBuffer_.resize(row * static_cast<std::size_t>(h));
    frame.width = w;
    frame.height = h;
    frame.rgb.resize(readBuffer_.size());

    // Errors the frame's drawing left behind are not the read's; clear them first.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // The frame may have left a framebuffer object bound, and GL_BACK names a buffer of the
    // window's own framebuffer. So framebuffer 0 is bound for the read, and both the binding and
    // the pack alignment are put back for the engine afterwards.
    GLint boundFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &boundFramebuffer);
    if (boundFramebuffer != 0)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // With the default alignment of 4, GL pads each row to a multiple of four bytes. A width of
    // 1281 has rows of 3843 bytes that would be written as 3844, shifting the picture and running
    // past the end of readBuffer_.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, readBuffer_.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    if (boundFramebuffer != 0)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(boundFramebuffer));
    if (glGetError() != GL_NO_ERROR)
        return false;

    // GL's first row is the bottom one.
    for (int y = 0; y < h; ++y)
        std::memcpy(frame.rgb.data() + static_cast<std::size_t>(y) * row,
                    readBuffer_.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    return true;
}

// Both pointers may be null, since a stop can come before the outputs are open and a pure flash
// check has no sink. The sink is finished even when it took no frame, and if that fails its error
// replaces the frame count in the message. The status passed in is returned in either case.
int Capture::stopEarly(FrameSink* sink, ProgressBar* progress, const std::string& why, int status)
{
    if (progress)
        progress->finish();
    std::string outcome = "nothing was written";
    if (sink && !sink->finish())
        outcome = sink->error();
    else if (sink && written_ > 0)
        outcome = std::to_string(written_) + " frame" + (written_ == 1 ? "" : "s") + " written to " + output_;
    democore::Log::write("capture: ", why, "; ", outcome);
    return fail(status, why + "; " + outcome);
}

std::unique_ptr<democore::Application> Capture::openApplication()
{
    using democore::System;
    // The sizes are copied into locals so that the setup callback holds its own values and does
    // not depend on this object.
    const int width = options_.width;
    const int height = options_.height;
    democore::Demo::Startup startup;
    // Stands in for the setup dialog: a fixed window, no sound device. Window failures are told
    // on stderr rather than in a message box nobody may be there to close.
    startup.chooseSetup = [width, height]() {
        System::instance().window().setMessageHandler([](const std::string&, const std::string& text) {
            std::fprintf(stderr, "sorrelvane-capture: %s\n", text.c_str());
        });
        democore::WindowSetup setup;
        setup.width = width;
        setup.height = height;
        setup.fullscreen = false;
        setup.alwaysOnTop = false;
        setup.sound = false;
        return std::optional<democore::WindowSetup>(setup);
    };
    startup.openWindow = true;
    startup.loadMusic = false;

    auto app = std::make_unique<democore::Application>(std::move(startup));
    if (!app->isReady()) {
        status_ = fail(Failed, "could not open a " + std::to_string(width) + "x" + std::to_string(height) +
                                   " OpenGL window (is DISPLAY set? under Xvfb: xvfb-run -s \"-screen 0 " +
                                   std::to_string(width) + "x" + std::to_string(height) + "x24\")");
        return nullptr;
    }
    System& system = System::instance();
    // Only the frame number moves the clock: no developer keys, no real-time tick.
    system.setDeveloperMode(false);
    // The tick source reads clockMs_ through this object, so runFrame moves the demo's time merely
    // by setting that field before it runs the frame.
    clockMs_ = 0;
    system.setTickSource([this]() { return clockMs_; });
    return app;
}

// Checks the requested times against the script, builds the grid of slots and marks which are
// drawn. The caller recognises failure by the empty result, so a schedule without any kept frame
// is turned into an error too. It also sets flashFromMs_ and firstKeptMs_ for the report and the
// video sound.
std::vector<FrameSchedule::Slot> Capture::plan()
{
    const int endMs = democore::System::instance().endTime();
    const int fromMs = options_.fromMs;
    const int toMs = options_.toMs.value_or(endMs);
    // CaptureOptions::parse sorts the --at times, which is why back() is the latest of them here
    // and below.
    const bool at = !options_.atMs.empty();
    // Past the end nothing is scripted, and catching up would run on for as long as asked.
    if (fromMs >= endMs || (at && options_.atMs.back() >= endMs)) {
        status_ = fail(BadRequest, (at && fromMs < endMs ? "--at " + formatSeconds(options_.atMs.back())
                                                         : "--from " + formatSeconds(fromMs)) +
                                       " lies past the script's end at " + formatSeconds(endMs) + " s");
        return {};
    }
    if (!at && toMs <= fromMs) {
        status_ = fail(BadRequest, "nothing to capture: --from " + formatSeconds(fromMs) +
                                       " is not before the end " + formatSeconds(toMs));
        return {};
    }
    // The schedule is kept in memory; a day at 1000 fps would not fit.
    const int gridMs = options_.cold ? fromMs : 0;
    const int untilMs = options_.toMs.value_or(0); // with --at: the flash count goes on to here
    const int lastMs = at ? std::max(options_.atMs.back(), untilMs) : toMs;
    // Rounds up to whole frames: 10010 ms at 60 fps gives (600600 + 999) / 1000 = 601. The product
    // is taken in 64 bits, because a day of 86400000 ms at 1000 fps is far beyond a 32-bit int.
    const long long frameEstimate = (static_cast<long long>(lastMs - gridMs) * options_.fps + 999) / 1000;
    if (frameEstimate > MaxFrames) {
        status_ = fail(BadRequest, "that would be " + std::to_string(frameEstimate) +
                                       " frames; one capture takes at most " + std::to_string(MaxFrames));
        return {};
    }
    auto schedule = at ? FrameSchedule::at(gridMs, options_.fps, options_.atMs, untilMs)
                       : FrameSchedule::range(gridMs, fromMs, toMs, options_.fps);
    // A flash count needs every frame it counts drawn, and the second before to start from.
    flashFromMs_ = fromMs;
    // Frames from drawFromMs on are to be drawn in full. With a flash report and --from 10 that is
    // 9000 ms, and with --from 0.4 it is clamped from -600 to 0. A plain range starts at --from.
    // With --at alone it is the script's end, which lies after all the requested times, so the
    // limit by itself asks for no frame between them.
    const bool counted = !flashReport_.empty();
    // A cold start draws every frame it runs, as captures always did.
    const int drawFromMs = options_.cold             ? gridMs
                           : counted || !at ? std::max(gridMs, counted ? fromMs - FlashLeadMs : fromMs)
                                            : endMs;
    // A scene may show again what it drew earlier in the same renewal slot (the Title's hold).
    FrameSchedule::drawOnly(schedule, drawFromMs, &democore::RenewalClock::slot);
    // A short range can fall between two grid frames: at 10 fps, 110 to 190 ms holds neither 100
    // nor 200.
    const auto first = std::find_if(schedule.begin(), schedule.end(), [](const auto& f) { return f.keep; });
    if (first == schedule.end()) {
        status_ = fail(BadRequest, "nothing to capture: no frame of the grid lies in [" + formatSeconds(fromMs) +
                                       ", " + formatSeconds(toMs) + ")");
        return {};
    }
    firstKeptMs_ = first->timeMs;
    return schedule;
}

// Goes through the timeline for scenes that end after the first drawn frame and marks the targets
// they name as lasting. With a first drawn frame at 9000 ms, a scene that ends at exactly 9000 is
// left out, as it can no longer appear. Entries without a scene are skipped.
void Capture::markLastingTargets(const democore::Application& app, const std::vector<FrameSchedule::Slot>& schedule)
{
    const auto firstDrawn = std::find_if(schedule.begin(), schedule.end(), [](const auto& f) { return f.drawn; });
    if (firstDrawn == schedule.end())
        return;
    democore::TextureManager& textures = democore::TextureManager::instance();
    for (const auto& entry : app.demo().timeline())
        if (entry->end > firstDrawn->timeMs && entry->scene)
            for (const std::string& name : entry->scene->lastingTargets())
                textures.markLasting(name);
}

// The two outputs are independent: a run may have a sink, a flash analyser or both. An empty
// output_ means the frames are only checked, and sink_ then stays null, which the later steps test
// for.
bool Capture::openOutputs(int kept)
{
    if (!output_.empty()) {
        sink_ = openSink(kept);
        if (!sink_)
            return false;
    }
    if (!flashReport_.empty())
        flashes_.emplace(options_.width, options_.height, options_.fps);
    return true;
}

// Sets the clock, runs one frame and verifies it before anything is passed on. The clock,
// interruption, window size and read-back checks come before the analyser and the sink, so a frame
// that fails one of them reaches neither.
int Capture::runFrame(democore::Application& app, const FrameSchedule::Slot& scheduled)
{
    using democore::System;
    System& system = System::instance();
    ProgressBar& progress = *bar_;
    clockMs_ = scheduled.timeMs;
    bool grabbed = false;
    // The flash check sees the frames a viewer would, so only those on the fps grid.
    const bool analysed = flashes_ && scheduled.regular && scheduled.drawn;
    // Reading pixels back is skipped when nobody takes them, as for catch-up frames. In a pure
    // flash check a kept frame is read only if it is analysed.
    const bool wanted = (scheduled.keep && sink_) || analysed;
    if (democore::FBOManager* fbo = democore::TextureManager::instance().fboManager())
        fbo->setSkipTransient(!scheduled.drawn);
    const auto renderStart = std::chrono::steady_clock::now();
    // The callback is the only place that sets grabbed. If it is not called, or the read fails,
    // the flag stays false and a wanted frame ends the capture below.
    const bool running = app.runFrame([&]() {
        if (wanted)
            grabbed = grab(frame_);
    });
    // The measured time includes the read-back. Catch-up frames are timed apart because they skip
    // drawing and would distort the render figures.
    const std::chrono::duration<double, std::milli> rendered = std::chrono::steady_clock::now() - renderStart;
    (scheduled.drawn ? renderTimes_ : catchUpTimes_).add(rendered.count(), scheduled.timeMs);
    if (system.getTime() != scheduled.timeMs) {
        progress.finish();
        return fail(Failed, "the demo clock stands at " + std::to_string(system.getTime()) + " ms instead of " +
                                std::to_string(scheduled.timeMs) + " ms");
    }
    // Reaching the script's end time is no reason to stop; a closed window or Escape is.
    if (!running && system.getTime() < system.endTime()) {
        progress.finish();
        return fail(Failed, "capture interrupted: the window was closed or Escape pressed");
    }
    // The size is compared at each frame, since the window can change during the run. Pixels read
    // from outside the window would be undefined.
    int drawableW = 0;
    int drawableH = 0;
    SDL_GL_GetDrawableSize(system.window().handle(), &drawableW, &drawableH);
    if (drawableW != options_.width || drawableH != options_.height) {
        progress.finish();
        return fail(Failed, "the window is " + std::to_string(drawableW) + "x" + std::to_string(drawableH) +
                                " instead of " + std::to_string(options_.width) + "x" +
                                std::to_string(options_.height) +
                                " (resized by the window manager, or larger than the screen?)");
    }
    if (wanted && !grabbed) {
        progress.finish();
        return fail(Failed, "reading the frame at " + formatSeconds(scheduled.timeMs) + " s failed");
    }
    if (analysed && !flashes_->add(frame_.rgb.data(), frame_.rgb.size(), scheduled.timeMs)) {
        progress.finish();
        return fail(Failed, "the flash check cannot take the frame at " + formatSeconds(scheduled.timeMs) + " s");
    }
    if (scheduled.keep && sink_) {
        if (!sink_->write(frame_, scheduled.index, scheduled.timeMs)) {
            progress.finish();
            return fail(Failed, sink_->error());
        }
        ++written_;
    }
    // Counts undrawn frames as well, because the bar's total is the size of the whole schedule.
    progress.update(++done_, scheduled.timeMs);
    return Ok;
}

// The sink is finished before success is announced, as a video can still fail while it is being
// closed. The timing lines follow, with the catch-up line left out when no frame was run undrawn,
// and the flash verdict decides the final status if one was asked for.
int Capture::finish()
{
    if (sink_) {
        if (!sink_->finish())
            return fail(Failed, sink_->error());
        std::fprintf(stderr, "sorrelvane-capture: wrote %d frame%s to %s\n", kept_, kept_ == 1 ? "" : "s",
                     output_.c_str());
    }
    std::fputs(democore::FrameTimes::format(renderTimes_.summary(), "render").c_str(), stderr);
    if (catchUpTimes_.summary().frames > 0)
        std::fputs(democore::FrameTimes::format(catchUpTimes_.summary(), "catch-up").c_str(), stderr);
    return flashes_ ? reportFlashes() : Ok;
}

int Capture::run()
{
    // Signals are read between frames. SDL would otherwise turn SIGINT and SIGTERM into its quit
    // request, which reads as a closed window.
    const democore::Interruption interruption;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The sink and the bar outlive the window, whose closing may be what finds the display gone.
    const democore::DisplayWatch displayWatch([this]() {
        // The sink and the bar may not exist yet when the display goes away; stopEarly takes null
        // for either.
        stopEarly(sink_.get(), bar_ ? &*bar_ : nullptr, "the X display went away", democore::DisplayWatch::ExitStatus);
    });
    if (!preparePaths())
        return status_;
    const auto app = openApplication();
    if (!app)
        return status_;
    const auto schedule = plan();
    if (schedule.empty())
        return status_;
    kept_ = static_cast<int>(std::count_if(schedule.begin(), schedule.end(),
                                           [](const FrameSchedule::Slot& f) { return f.keep; }));
    if (!openOutputs(kept_))
        return status_;

    democore::Log::write("capture: ", schedule.size(), " frames from ", schedule.front().timeMs, " to ",
                         schedule.back().timeMs, " ms at ", options_.fps, " fps, ", options_.width, "x",
                         options_.height);
    app->developer().pinTimelineStrip(options_.timeline);
    // The range has been checked and the outputs are open by now, so a bad request ends the run
    // before this step.
    app->loadAndStart();
    markLastingTargets(*app, schedule);

    bar_.emplace(options_.atMs.empty() ? "capturing" : "simulating", static_cast<int>(schedule.size()));
    for (const FrameSchedule::Slot& scheduled : schedule) {
        // Asked before each frame, never within one, so the sink holds only complete frames when
        // stopEarly closes it.
        if (const int signal = interruption.signal())
            return stopEarly(sink_.get(), &*bar_, "interrupted by " + democore::Interruption::name(signal),
                             democore::Interruption::exitStatus(signal));
        if (const int status = runFrame(*app, scheduled); status != Ok)
            return status;
    }
    if (democore::FBOManager* fbo = democore::TextureManager::instance().fboManager())
        fbo->setSkipTransient(false);
    bar_->finish();
    return finish();
}

// The report begins at flashFromMs_, so the lead second takes part in the counting but is not
// reported. The verdict goes to stdout, apart from the notices on stderr, and is out before the
// file is written. A report that cannot be written returns Failed even if the frames flash too
// much.
int Capture::reportFlashes() const
{
    const auto report = flashcheck::FlashReport::from(*flashes_, flashFromMs_);
    std::fputs(report.summary().c_str(), stdout);
    std::fflush(stdout);
    std::string error;
    if (!report.write(flashReport_, error))
        return fail(Failed, error);
    std::fprintf(stderr, "sorrelvane-capture: wrote the flash report to %s\n", flashReport_.c_str());
    return report.passes() ? Ok : FlashRisk;
}

} // namespace capture
