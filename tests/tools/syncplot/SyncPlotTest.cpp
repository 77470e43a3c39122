// The sync plot drawn for a small data set, read back from the PNG: its size, the off-beat
// marks where an edge is off the beat and nowhere when all are on it, and the rows left out
// when the track or the cue sheet cannot be read. The program itself answers bad arguments
// with status 2 and lists the off-beat items on stdout.
#include "app/DemoTimeline.h"
#include "OffBeatReport.h"
#include "PlotLayout.h"
#include "PlotPainter.h"
#include "SyncPlot.h"
#include "SyncPlotFixture.h"
#include "sync/SyncManager.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace syncplot;
using democore::SyncManager;
using democore::SyncTimeline;

namespace {

class Png {
public:
    explicit Png(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
    bool ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }
    // True when the pixel is within a small tolerance of the colour.
    bool is(int x, int y, const PlotPainter::Rgb& c) const
    {
        cairo_surface_flush(surface_.get());
        const unsigned char* row =
            cairo_image_surface_get_data(surface_.get()) + y * cairo_image_surface_get_stride(surface_.get());
        std::uint32_t px;
        std::memcpy(&px, row + 4 * x, 4);
        auto near = [](std::uint32_t v, double want) { return std::abs(static_cast<int>(v & 0xff) - want * 255.0) < 24.0; };
        return near(px >> 16, c.r) && near(px >> 8, c.g) && near(px, c.b);
    }
    // How many pixels of the box have the colour.
    int count(const Box& box, const PlotPainter::Rgb& c) const
    {
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x)
                n += is(x, y, c) ? 1 : 0;
        return n;
    }

private:
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

class SyncPlotTest : public ::testing::Test {
protected:
    void TearDown() override { SyncManager::instance().clear(); }

    Outcome plot(const std::vector<std::string>& args)
    {
        std::string error;
        auto options = PlotOptions::parse(args, error);
        EXPECT_TRUE(options) << error;
        std::ostringstream out, err;
        Outcome run;
        run.status = options ? SyncPlot(*options).run(out, err) : -1;
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // The layout the program drew with, from what it loaded.
    PlotLayout layoutFor(int width, bool cues, bool track, int flashReports = 0)
    {
        timeline_ = SyncTimeline::build(SyncManager::instance(), democore::DemoTimeline::spans(), 0, 4000);
        return PlotLayout(timeline_, width, cues, track, flashReports);
    }

    // Every event and trigger row.
    static Box rows(const PlotLayout& layout)
    {
        const Box& first = layout.eventRows().front();
        return {first.x, first.y, first.w, layout.triggerRows().back().bottom() - first.y};
    }

    SyncTimeline timeline_;
};

TEST_F(SyncPlotTest, OffBeatEdgesAreMarkedWhereTheyAre)
{
    syncplottest::writeDataSet(true);
    const Outcome run = plot({"--width", "640", "--png", "plot.png", "--svg", "plot.svg"});
    ASSERT_EQ(run.status, SyncPlot::Done) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("off beat: event late start 1030 ms (30 ms late)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("off beat: trigger hits 1520 ms (20 ms late)\n"), std::string::npos) << run.out;

    const PlotLayout layout = layoutFor(640, true, true);
    const Png png("plot.png");
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 640);
    EXPECT_EQ(png.height(), layout.height());

    const auto report = OffBeatReport::build(timeline_);
    ASSERT_EQ(report.items().size(), 2u);
    for (const auto& item : report.items()) {
        SCOPED_TRACE(OffBeatReport::line(item));
        const auto mark = layout.mark(item);
        ASSERT_TRUE(mark);
        const int x = static_cast<int>(std::floor(mark->x));
        EXPECT_TRUE(png.is(x, static_cast<int>(mark->top) + 2, PlotPainter::MarkFill));
        EXPECT_TRUE(png.is(x, static_cast<int>(mark->bottom) - 2, PlotPainter::MarkLine));
        // Beside the mark the row is its own colour again.
        EXPECT_FALSE(png.is(x + 12, static_cast<int>(mark->bottom) - 2, PlotPainter::MarkLine));
    }
    // The on-beat event "onbeat" (2000 to 3000) has none in its row.
    EXPECT_EQ(png.count(layout.eventRows()[1], PlotPainter::MarkLine), 0);

    std::ifstream svg("plot.svg");
    std::string head(5, '\0');
    svg.read(head.data(), 5);
    EXPECT_EQ(head, "<?xml");
}

TEST_F(SyncPlotTest, OnBeatScriptHasNoMark)
{
    syncplottest::writeDataSet(false);
    const Outcome run = plot({"--width", "640", "--png", "plot.png"});
    ASSERT_EQ(run.status, SyncPlot::Done) << run.err;
    EXPECT_EQ(run.out.find("off beat:"), std::string::npos) << run.out;

    const PlotLayout layout = layoutFor(640, true, true);
    const Png png("plot.png");
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 640);
    EXPECT_EQ(png.count(rows(layout), PlotPainter::MarkFill), 0);
    EXPECT_EQ(png.count(rows(layout), PlotPainter::MarkLine), 0);
    // The rows are drawn all the same: the trigger at 3000 ms has its tick.
    const int tick = static_cast<int>(std::floor(layout.x(3000)));
    const Box& hits = layout.triggerRows()[0];
    EXPECT_FALSE(png.is(tick, static_cast<int>(hits.y + hits.h / 2), {0.067, 0.078, 0.094}));
}

TEST_F(SyncPlotTest, UnreadableTrackAndCuesLeaveTheirRowsOut)
{
    syncplottest::writeDataSet(true);
    syncplottest::writeText("broken.txt", "tempo 120\nsection intro zero 2000\n");
    syncplottest::writeText("noise.wav", "not a sound file");
    for (const char* track : {"missing.wav", "noise.wav"}) {
        SCOPED_TRACE(track);
        const Outcome run = plot({"--width", "500", "--track", track, "--cues", "broken.txt", "--png", "plot.png"});
        ASSERT_EQ(run.status, SyncPlot::Done);
        EXPECT_NE(run.err.find(std::string("the track ") + track + "; drawn without waveform"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("broken.txt: line 2: bad time or length in section intro; drawn without sections"),
                  std::string::npos)
            << run.err;
        const Png png("plot.png");
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(png.width(), 500);
        EXPECT_EQ(png.height(), layoutFor(500, false, false).height());
    }
}

// A signal that came before the run (the test's stand-in for one during it) stops it before
// any picture is written, with the shell's status.
TEST_F(SyncPlotTest, ASignalStopsTheRunBeforeThePictures)
{
    syncplottest::writeDataSet(true);
    std::string error;
    const auto options = PlotOptions::parse({"--width", "300", "--png", "stopped.png"}, error);
    ASSERT_TRUE(options) << error;
    const democore::Interruption watch;
    ::kill(::getpid(), SIGHUP);
    for (int i = 0; i < 1000 && !watch.requested(); ++i)
        ::usleep(1000);
    std::ostringstream out, err;
    EXPECT_EQ(SyncPlot(*options, &watch).run(out, err), 128 + SIGHUP);
    EXPECT_NE(err.str().find("sorrelvane-syncplot: interrupted by SIGHUP"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists("stopped.png"));
}

TEST_F(SyncPlotTest, RangeAndScriptProblemsAreReported)
{
    syncplottest::writeDataSet(true);
    Outcome run = plot({"--from", "4"}); // the script ends at 4 s
    EXPECT_EQ(run.status, SyncPlot::BadRequest);
    EXPECT_NE(run.err.find("the range 4 to 4 s is empty"), std::string::npos) << run.err;

    run = plot({"--script", "nowhere.txt"});
    EXPECT_EQ(run.status, SyncPlot::Failed);
    EXPECT_NE(run.err.find("cannot read the script nowhere.txt"), std::string::npos) << run.err;

    syncplottest::writeText("odd.txt", syncplottest::script(true) + "sparkle x\n{\n}\n");
    run = plot({"--script", "odd.txt", "--png", "odd.png"});
    EXPECT_EQ(run.status, SyncPlot::Done);
    EXPECT_NE(run.err.find("sorrelvane-syncplot: odd.txt line "), std::string::npos) << "the loader's complaint is passed on";
    EXPECT_NE(run.err.find(": unknown block\n"), std::string::npos) << run.err;
}

// A flash report over the plot's 4 s at fps, quiet but for a burst from burstFrom to burstTo ms:
// red flashing over the limit when red (the report then fails), else general flashing under it.
std::string flashReport(int fps, int burstFrom, int burstTo, bool red)
{
    const std::string from = std::to_string(burstFrom);
    std::string text = "sorrelvane-flash-report 1\nsize 64x36\nfps " + std::to_string(fps) +
                       "\nfield 21x12\nlimit 0.027344\ngeneral pass 0.010 2 " + from + "\n" +
                       (red ? "red fail 0.050 5 " + from + "\nverdict fail\n" : "red pass 0 0 0\nverdict pass\n");
    const char* burst = red ? " 0.010 0.050 2 5\n" : " 0.010 0 2 0\n";
    for (int frame = 0; frame < 4 * fps; ++frame) {
        const int ms = frame * 1000 / fps;
        text += "frame " + std::to_string(ms) + (ms >= burstFrom && ms < burstTo ? burst : " 0 0 0 0\n");
    }
    return text;
}

// A flash report becomes a row between the events and the trigger lists: risk drawn where the
// report has it (here a red burst at 1.5 s over the limit), nothing elsewhere; a damaged report
// is left out with a line.
TEST_F(SyncPlotTest, FlashReportIsARowBesideTheTriggers)
{
    syncplottest::writeDataSet(true);
    syncplottest::writeText("flash.txt", flashReport(10, 1500, 1800, true));
    const Outcome run = plot({"--width", "800", "--flash", "flash.txt", "--png", "plot.png"});
    ASSERT_EQ(run.status, SyncPlot::Done) << run.err;
    EXPECT_NE(run.out.find("flash check: FAIL"), std::string::npos) << run.out;

    const PlotLayout layout = layoutFor(800, true, true, 1);
    ASSERT_EQ(layout.flashRows().size(), 1u);
    const Box& row = layout.flashRows()[0];
    EXPECT_GT(row.y, layout.eventRows().back().bottom());
    EXPECT_LT(row.bottom(), layout.triggerRows().front().y);
    const Png png("plot.png");
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.height(), layout.height());
    const Box burst{layout.x(1500), row.y, layout.x(1800) - layout.x(1500), row.h};
    const Box quiet{layout.x(2500), row.y, layout.x(3500) - layout.x(2500), row.h};
    EXPECT_GT(png.count(burst, PlotPainter::FlashRed), 0);
    EXPECT_EQ(png.count(quiet, PlotPainter::FlashRed), 0);
    EXPECT_EQ(png.count(quiet, PlotPainter::FlashGeneral), 0);

    syncplottest::writeText("damaged.txt", "sorrelvane-flash-report 1\nfps 0\n");
    const Outcome damaged = plot({"--width", "800", "--flash", "damaged.txt", "--png", "plot.png"});
    EXPECT_EQ(damaged.status, SyncPlot::Done);
    EXPECT_NE(damaged.err.find("line 2: a frame rate of 4 to 1000 expected; drawn without the flash row"),
              std::string::npos)
        << damaged.err;
    EXPECT_EQ(Png("plot.png").height(), layoutFor(800, true, true).height());
}

// Two flash reports (the demo at 30 fps, its opening at 240) are two rows in the order given,
// each drawing its own report's risk beside its label; one that cannot be read is named and left
// out, the other drawn all the same. The summaries follow in the rows' order.
TEST_F(SyncPlotTest, TwoFlashReportsAreTwoRows)
{
    syncplottest::writeDataSet(true);
    struct Report {
        std::string file;
        int fps;
        int burstFrom, burstTo;
        bool red;
    };
    const Report demo{"demo-30.txt", 30, 1000, 1400, true};
    const Report opening{"opening-240.txt", 240, 2500, 3000, false};
    for (const Report* r : {&demo, &opening})
        syncplottest::writeText(r->file, flashReport(r->fps, r->burstFrom, r->burstTo, r->red));
    syncplottest::writeText("damaged.txt", "sorrelvane-flash-report 1\nfps 0\n");

    struct Case {
        std::vector<std::string> files;
        std::vector<const Report*> rows; // the report each row draws, top to bottom
        std::string err;
    };
    const Case cases[] = {
        {{demo.file, opening.file}, {&demo, &opening}, ""},
        {{opening.file, demo.file}, {&opening, &demo}, ""},
        {{"missing.txt", opening.file},
         {&opening},
         "cannot read the flash report missing.txt (missing, a folder, or over 256 MiB); drawn without the flash "
         "row of missing.txt\n"},
        {{demo.file, "damaged.txt"},
         {&demo},
         "line 2: a frame rate of 4 to 1000 expected; drawn without the flash row of damaged.txt\n"},
    };
    const PlotPainter::Rgb background{0.067, 0.078, 0.094};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.files));
        std::vector<std::string> args{"--width", "800", "--png", "plot.png"};
        for (const auto& file : c.files)
            args.insert(args.end(), {"--flash", file});
        const Outcome run = plot(args);
        ASSERT_EQ(run.status, SyncPlot::Done) << run.err;
        if (c.err.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;

        const PlotLayout layout = layoutFor(800, true, true, static_cast<int>(c.rows.size()));
        const Png png("plot.png");
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(png.height(), layout.height());
        ASSERT_EQ(layout.flashRows().size(), c.rows.size());
        std::size_t summary = 0;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const Report& own = *c.rows[i];
            const Report& other = &own == &demo ? opening : demo;
            SCOPED_TRACE(own.file);
            const Box& row = layout.flashRows()[i];
            auto burst = [&](const Report& r) {
                return Box{layout.x(r.burstFrom), row.y, layout.x(r.burstTo) - layout.x(r.burstFrom), row.h};
            };
            EXPECT_GT(png.count(burst(own), own.red ? PlotPainter::FlashRed : PlotPainter::FlashGeneral), 0);
            EXPECT_EQ(png.count(burst(other), PlotPainter::FlashRed), 0);
            EXPECT_EQ(png.count(burst(other), PlotPainter::FlashGeneral), 0);
            const Box label{layout.labelLeft(), row.y, layout.plotLeft() - layout.labelLeft(), row.h};
            EXPECT_LT(png.count(label, background), static_cast<int>(label.w) * static_cast<int>(label.h))
                << "the row has a label";
            summary = run.out.find("frames at " + std::to_string(own.fps) + " fps", summary);
            EXPECT_NE(summary, std::string::npos) << run.out;
        }
        std::size_t summaries = 0;
        for (auto at = run.out.find("flash check: "); at != std::string::npos; at = run.out.find("flash check: ", at + 1))
            ++summaries;
        EXPECT_EQ(summaries, c.rows.size()) << run.out;
    }

    // The labels drawn beside the two rows.
    struct Label {
        const Report* report;
        std::string text;
    };
    for (const Label& l : {Label{&demo, "flash risk 30 fps: FAIL"}, Label{&opening, "flash risk 240 fps"}}) {
        std::string error;
        const auto report = flashcheck::FlashReport::read(l.report->file, error);
        ASSERT_TRUE(report) << error;
        EXPECT_EQ(PlotPainter::flashLabel(*report), l.text);
    }
}

// The program as a shell runs it.
int shell(const std::string& args, std::string& out, std::string& err)
{
    const int status = std::system((std::string(SYNCPLOT_PROGRAM) + " " + args + " >out.txt 2>err.txt").c_str());
    std::ostringstream o, e;
    o << std::ifstream("out.txt").rdbuf();
    e << std::ifstream("err.txt").rdbuf();
    out = o.str();
    err = e.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SyncPlotTest, ProgramExitStatus)
{
    syncplottest::writeDataSet(true);
    std::string out, err;
    EXPECT_EQ(shell("--width 5", out, err), 2);
    EXPECT_NE(err.find("sorrelvane-syncplot: --width needs a whole number"), std::string::npos) << err;
    EXPECT_EQ(shell("--help", out, err), 0);
    EXPECT_NE(out.find("Usage: sorrelvane-syncplot"), std::string::npos);
    EXPECT_EQ(shell("--width 300", out, err), 0) << err;
    EXPECT_NE(out.find("off beat: trigger hits 1520 ms (20 ms late)"), std::string::npos) << out;
    EXPECT_TRUE(Png("syncplot.png").ok());
}

} // namespace
