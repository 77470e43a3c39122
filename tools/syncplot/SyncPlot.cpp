#include "SyncPlot.h"

#include "CueSheet.h"
#include "DemoStartup.h"
#include "DemoTimeline.h"
#include "OffBeatReport.h"
#include "PlotLayout.h"
#include "PlotPainter.h"
#include "Spectrogram.h"
#include "System.h"
#include "WaveEnvelope.h"
#include "audio/DecodedTrack.h"
#include "sync/SyncManager.h"
#include "sync/SyncTimeline.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Version.h"

#include <filesystem>
#include <optional>
#include <sstream>

namespace syncplot {

namespace {

// The most a soundtrack file may hold to be read (the decoded samples have a limit of their own).
constexpr std::size_t MaxTrackBytes = std::size_t{256} << 20;

std::string seconds(int ms)
{
    std::ostringstream text;
    text << ms / 1000.0;
    return text.str();
}

// The script through the demo's own start-up step; what the loader logs beyond its routine
// lines (parse errors) goes to err.
void loadScript(const std::string& path, std::ostream& err)
{
    std::ostringstream log;
    democore::Log::redirect(&log);
    democore::loadScript(path);
    democore::Log::redirect(nullptr);
    std::istringstream lines(log.str());
    constexpr std::size_t StampLength = 24;
    for (std::string line; std::getline(lines, line);) {
        const std::string message = line.size() > StampLength ? line.substr(StampLength) : line;
        if (message.rfind("loading script ", 0) == 0 || message == "Parsing done!")
            continue;
        err << "sorrelvane-syncplot: " << path << ": " << message << "\n";
    }
}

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

SyncPlot::SyncPlot(PlotOptions options, const tools::Interruption* interruption)
    : options_(std::move(options)), interruption_(interruption)
{
}

int SyncPlot::interrupted(std::ostream& err) const
{
    const int signal = interruption_ ? interruption_->signal() : 0;
    if (signal == 0)
        return 0;
    err << "sorrelvane-syncplot: interrupted by " << tools::Interruption::name(signal) << "\n";
    return tools::Interruption::exitStatus(signal);
}

int SyncPlot::run(std::ostream& out, std::ostream& err)
{
    const std::string scriptPath = options_.script();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(democore::nativePath(scriptPath), ec)) {
        err << "sorrelvane-syncplot: cannot read the script " << scriptPath << "\n";
        return Failed;
    }
    loadScript(scriptPath, err);
    if (const int stopped = interrupted(err))
        return stopped;
    auto& system = democore::System::instance();

    const int from = options_.fromMs.value_or(0);
    const int to = options_.toMs.value_or(system.endTime());
    if (to - from < PlotOptions::MinSpanMs) {
        err << "sorrelvane-syncplot: the range " << seconds(from) << " to " << seconds(to)
            << " s is empty or shorter than " << PlotOptions::MinSpanMs << " ms (the script ends at "
            << seconds(system.endTime()) << " s)\n";
        return BadRequest;
    }

    std::optional<democore::DecodedTrack> track;
    std::string trackPath = options_.trackFile;
    if (trackPath.empty() && !system.song().empty())
        trackPath = options_.dataDir + "/audio/" + system.song();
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

    std::optional<flashcheck::FlashReport> flash;
    if (!options_.flashFile.empty()) {
        std::string flashError;
        flash = flashcheck::FlashReport::read(options_.flashFile, flashError);
        if (!flash)
            err << "sorrelvane-syncplot: " << flashError << "; drawn without the flash row\n";
    }

    const auto timeline =
        democore::SyncTimeline::build(democore::SyncManager::instance(), democore::DemoTimeline::spans(), from, to);
    const auto report = OffBeatReport::build(timeline);
    for (const auto& item : report.items())
        out << OffBeatReport::line(item) << "\n";

    const PlotLayout layout(timeline, options_.width, cues.has_value(), track.has_value(), flash.has_value());
    const int columns = static_cast<int>(layout.plotRight() - layout.plotLeft());
    std::optional<WaveEnvelope> wave;
    std::optional<Spectrogram> spectrogram;
    if (track) {
        wave = WaveEnvelope::build(*track, from, to, columns);
        spectrogram = Spectrogram::build(*track, from, to, columns, static_cast<int>(layout.spectrogram().h));
    }
    if (const int stopped = interrupted(err))
        return stopped;

    PlotContent content;
    content.timeline = &timeline;
    content.report = &report;
    content.wave = wave ? &*wave : nullptr;
    content.spectrogram = spectrogram ? &*spectrogram : nullptr;
    content.cues = cues ? &*cues : nullptr;
    content.flash = flash ? &*flash : nullptr;
    std::ostringstream title;
    title << "Sorrelvane " << democore::Version::Text << "   " << seconds(from) << " – " << seconds(to) << " s   "
          << scriptPath;
    if (timeline.hasGrid())
        title << "   " << timeline.bpm() << " bpm (" << timeline.gridName() << ")";
    content.title = title.str();

    const PlotPainter painter(layout, std::move(content));
    int status = Done;
    for (const auto& [file, svg] : {std::pair{options_.pngFile, false}, std::pair{options_.svgFile, true}}) {
        if (file.empty())
            continue;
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
    if (flash)
        out << flash->summary();
    return status;
}

} // namespace syncplot
