/*
 * Carries one plot from the script to the written pictures. An unreadable script or a range that
 * is too short ends the run early, while a missing track, cue sheet or flash report costs only a
 * warning and its part of the drawing. The timeline gives both the off-beat report and the layout,
 * and the layout's width sets how many columns the waveform and spectrogram get. The painter then
 * draws it all from pointers to objects that run() keeps alive. Signals are looked at only between
 * steps.
 */
#include "SyncPlot.h"

#include "CueSheet.h"
#include "app/DemoTimeline.h"
#include "OffBeatReport.h"
#include "PlotLayout.h"
#include "PlotPainter.h"
#include "Spectrogram.h"
#include "audio/WaveEnvelope.h"
#include "audio/DecodedTrack.h"
#include "sync/SyncManager.h"
#include "sync/SyncTimeline.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Version.h"
#include "resources/ResourceBlocks.h"
#include "script/ScriptLoader.h"

#include <filesystem>
#include <optional>
#include <sstream>

namespace syncplot {

using democore::WaveEnvelope;

namespace {

// The most a soundtrack file may hold to be read (the decoded samples have a limit of their own).
constexpr std::size_t MaxTrackBytes = std::size_t{256} << 20;

// Dividing by 1000.0 keeps the fraction, and the stream drops trailing zeros: 12500 gives "12.5"
// and 1000 gives "1".
std::string seconds(int ms)
{
    std::ostringstream text;
    text << ms / 1000.0;
    return text.str();
}

// The demo's end when the script's config block names none, as in the demo itself.
constexpr int DefaultEndMs = 1000;

// The script as the demo reads it, resource blocks included (their contents are not needed, but
// they are no errors); its parse errors go to err, the log stays quiet.
democore::ScriptLoadResult loadScript(const std::string& path, std::ostream& err)
{
    std::ostringstream quiet;
    democore::Log::redirect(&quiet);
    democore::ScriptLoadResult result = democore::ResourceBlocks::loadScript(path);
    // Has to happen before quiet goes out of scope, or the log would be left pointing at a
    // destroyed stream.
    democore::Log::redirect(nullptr);
    // Problems are only reported; the result is returned either way and the run goes on with its
    // config.
    for (const auto& problem : result.problems.problems())
        err << "sorrelvane-syncplot: " << problem.text << "\n";
    if (result.problems.dropped() > 0)
        err << "sorrelvane-syncplot: " << path << ": " << result.problems.dropped() << " more problems\n";
    return result;
}

// Null means the plot goes on without a track, with the reason already on err. An empty file
// counts as unreadable, but a track that decoded only in part is still returned.
std::optional<democore::DecodedTrack> loadTrack(const std::string& path, std::ostream& err)
{
    std::vector<unsigned char> bytes;
    if (auto text = democore::readFileContents(path, MaxTrackBytes))
        bytes.assign(text->begin(), text->end());
    if (bytes.empty()) {
        err << "sorrelvane-syncplot: cannot read the track " << path << "; drawn without waveform and spectrum\n";
        return std::nullopt;
    }
    democore::DecodedTrack track;
    if (!track.decode(bytes)) {
        err << "sorrelvane-syncplot: cannot decode the track " << path << "; drawn without waveform and spectrum\n";
        return std::nullopt;
    }
    if (track.truncated())
        err << "sorrelvane-syncplot: the track " << path << " is damaged or too long; drawn as far as it decoded\n";
    return track;
}

} // namespace

// The interruption is not owned and must outlive this object; null means that no signal is ever
// reported.
SyncPlot::SyncPlot(PlotOptions options, const democore::Interruption* interruption)
    : options_(std::move(options)), interruption_(interruption)
{
}

// Since 0 means carry on, callers can test and return the result in one step. A signal that
// arrives during a long step takes effect only at the next call.
int SyncPlot::interrupted(std::ostream& err) const
{
    const int signal = interruption_ ? interruption_->signal() : 0;
    if (signal == 0)
        return 0;
    err << "sorrelvane-syncplot: interrupted by " << democore::Interruption::name(signal) << "\n";
    return democore::Interruption::exitStatus(signal);
}

int SyncPlot::run(std::ostream& out, std::ostream& err)
{
    const std::string scriptPath = options_.script();
    std::error_code ec;
    // With the error code passed in, a missing path gives false instead of throwing, and so does a
    // folder.
    if (!std::filesystem::is_regular_file(democore::nativePath(scriptPath), ec)) {
        err << "sorrelvane-syncplot: cannot read the script " << scriptPath << "\n";
        return Failed;
    }
    const democore::ScriptLoadResult script = loadScript(scriptPath, err);
    if (const int stopped = interrupted(err))
        return stopped;
    const int endMs = script.config.endTime.value_or(DefaultEndMs);
    const std::string song = script.config.song.value_or("");

    const int from = options_.fromMs.value_or(0);
    const int to = options_.toMs.value_or(endMs);
    // Checked before the track is read, so a bad range costs no decoding. A start of 40 s in a
    // script that ends at 30 s, with no end given, makes the span -10000 ms and stops here; that
    // is why the message names the script's end.
    if (to - from < PlotOptions::MinSpanMs) {
        err << "sorrelvane-syncplot: the range " << seconds(from) << " to " << seconds(to)
            << " s is empty or shorter than " << PlotOptions::MinSpanMs << " ms (the script ends at "
            << seconds(endMs) << " s)\n";
        return BadRequest;
    }

    std::optional<democore::DecodedTrack> track;
    std::string trackPath = options_.trackFile;
    // A track file given in the options wins over the script's song, which is looked up under
    // audio/ in the data folder.
    if (trackPath.empty() && !song.empty())
        trackPath = options_.dataDir + "/audio/" + song;
    if (trackPath.empty())
        err << "sorrelvane-syncplot: the script names no song; drawn without waveform and spectrum\n";
    else
        track = loadTrack(trackPath, err);
    if (const int stopped = interrupted(err))
        return stopped;

    std::string cueError;
    const auto cues = soundtrack::CueSheet::read(options_.cues(), cueError);
    if (!cues)
        err << "sorrelvane-syncplot: " << cueError << "; drawn without sections and phases\n";

    // Of two reports, the one skipped is named: its error need not say which file it was.
    std::vector<flashcheck::FlashReport> flash;
    // Files past MaxFlashReports are not read. A report that fails to load leaves no gap, so the
    // rows follow the order of those that did load.
    const auto& flashFiles = options_.flashFiles;
    for (std::size_t i = 0; i < flashFiles.size() && i < std::size_t{PlotOptions::MaxFlashReports}; ++i) {
        std::string flashError;
        if (auto read = flashcheck::FlashReport::read(flashFiles[i], flashError))
            flash.push_back(std::move(*read));
        else
            err << "sorrelvane-syncplot: " << flashError << "; drawn without the flash row"
                << (flashFiles.size() > 1 ? " of " + flashFiles[i] : std::string{}) << "\n";
    }

    // The spans and sync data come from DemoTimeline and the shared SyncManager, not from the
    // script result, so this has to stay after the script is loaded.
    const auto timeline =
        democore::SyncTimeline::build(democore::SyncManager::instance(), democore::DemoTimeline::spans(), from, to);
    const auto report = OffBeatReport::build(timeline);
    // Listed before any drawing, so the lines are there even if a picture cannot be written.
    for (const auto& item : report.items())
        out << OffBeatReport::line(item) << "\n";

    // The layout is told about the same optional parts that set the content's pointers below; the
    // two must agree, or a row would lack its data.
    const PlotLayout layout(timeline, options_.width, cues.has_value(), track.has_value(), static_cast<int>(flash.size()));
    const int columns = static_cast<int>(layout.plotRight() - layout.plotLeft());
    std::optional<WaveEnvelope> wave;
    std::optional<Spectrogram> spectrogram;
    if (track) {
        // Both get the same range and column count, so a given column stands for the same moment
        // in the waveform and the spectrogram.
        wave = WaveEnvelope::build(*track, from, to, columns);
        spectrogram = Spectrogram::build(*track, from, to, columns, static_cast<int>(layout.spectrogram().h));
    }
    if (const int stopped = interrupted(err))
        return stopped;

    // Holds only pointers to locals of this function, which must outlive the painter.
    PlotContent content;
    content.timeline = &timeline;
    content.report = &report;
    content.wave = wave ? &*wave : nullptr;
    content.spectrogram = spectrogram ? &*spectrogram : nullptr;
    content.cues = cues ? &*cues : nullptr;
    // The reference matters, as a copy would leave pointers to a dead loop variable. The flash
    // vector must not grow after this, since that could move its reports.
    for (const auto& flashReport : flash)
        content.flash.push_back(&flashReport);
    std::ostringstream title;
    title << "Sorrelvane " << democore::Version::Text << "   " << seconds(from) << " – " << seconds(to) << " s   "
          << scriptPath;
    if (timeline.hasGrid())
        title << "   " << timeline.bpm() << " bpm (" << timeline.gridName() << ")";
    content.title = title.str();

    // The painter keeps a reference to the layout, not a copy.
    const PlotPainter painter(layout, std::move(content));
    int status = Done;
    // PNG first, then SVG, each skipped when its name is empty. A failed write sets the status but
    // does not hold back the other picture.
    for (const auto& [file, svg] : {std::pair{options_.pngFile, false}, std::pair{options_.svgFile, true}}) {
        if (file.empty())
            continue;
        // Stopping here leaves a PNG that is already written in place and skips the summaries.
        if (const int stopped = interrupted(err))
            return stopped;
        std::string error;
        if (svg ? painter.writeSvg(file, error) : painter.writePng(file, error)) {
            out << "wrote " << file << " (" << layout.width() << " x " << layout.height() << ")\n";
        } else {
            err << "sorrelvane-syncplot: cannot write " << file << ": " << error << "\n";
            status = Failed;
        }
    }
    out << report.summary() << "\n";
    for (const auto& flashReport : flash)
        out << flashReport.summary();
    // Only a failed write makes this Failed; off-beat items and flash results do not change the
    // status.
    return status;
}

} // namespace syncplot
