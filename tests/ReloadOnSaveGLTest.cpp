// Reload on save end to end: the real Application in developer mode on a scratch copy of the
// data set, in a 1280x720 window under Xvfb, the clock driven by the frame count. Saving a file
// reloads once; a burst of saves reloads once; a broken shader puts the error panel on screen
// and its info log in the log; the fixed shader takes the panel away again. Script errors show
// with their line, and each fix clears only its own kind. Waits are counted in frames, never in
// wall-clock time. With SORRELVANE_ERROR_PANEL_PNG set, a frame of Zived under the panel is
// written to that PNG file.
#include "app/Application.h"
#include "app/System.h"
#include "support/LogCapture.h"
#include "support/ScratchDataSet.h"

#ifdef SORRELVANE_HAVE_PNG_WRITER
#include "PngWriter.h"
#endif

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace democore;
namespace fs = std::filesystem;

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int FrameMs = 16;
// Far more frames than the half second a reload may take.
constexpr int MaxWaitFrames = 300;
// Frames after a reload in which a second one would have come: longer than the quiet time.
constexpr int SettleFrames = 15;

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// How editors that care about atomic saves write: a temporary file renamed over the original.
void saveByRename(const fs::path& path, const std::string& text)
{
    const fs::path temp = path.string() + ".tmp-save";
    writeText(temp, text);
    fs::rename(temp, path);
}

class ReloadOnSaveGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyDataSetWithoutMusic();
        std::string script = readText("data/script.txt");
        const std::string off = "developermode = false";
        const auto at = script.find(off);
        ASSERT_NE(at, std::string::npos);
        script.replace(at, off.size(), "developermode = true");
        writeText("data/script.txt", script);

        Demo::Startup startup;
        startup.chooseSetup = [] {
            WindowSetup setup;
            setup.width = Width;
            setup.height = Height;
            setup.fullscreen = false;
            setup.alwaysOnTop = false;
            setup.sound = false;
            return SetupChoice(setup);
        };
        startup.openWindow = true;
        startup.loadMusic = false;
        app = std::make_unique<Application>(std::move(startup));
        if (!app->isReady())
            GTEST_SKIP() << "no window (run under xvfb-run)";
        ASSERT_TRUE(System::instance().isDeveloperMode());
        System::instance().setTickSource([this] { return tick; });
        app->loadAndStart();
    }

    void TearDown() override { app.reset(); }

    // One frame, FrameMs of clock later; the finished picture is read before the swap.
    void frame()
    {
        tick += FrameMs;
        app->runFrame([this] {
            pixels.resize(static_cast<std::size_t>(Width) * Height * 3);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        });
    }

    // Runs frames until line is in the log; the frames it took, or -1.
    int framesUntil(const LogCapture& log, const std::string& line)
    {
        for (int i = 1; i <= MaxWaitFrames; ++i) {
            frame();
            if (log.contains(line))
                return i;
        }
        return -1;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    static long count(const LogCapture& log, const std::string& prefix)
    {
        const auto lines = log.messages();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    // x, y in window pixels from the top left.
    const unsigned char* pixel(int x, int y) const
    {
        return &pixels[(static_cast<std::size_t>(Height - 1 - y) * Width + static_cast<std::size_t>(x)) * 3];
    }

    // The panel's warm accent stripe down its left edge, sampled over the title line's height.
    bool accentStripeShows() const
    {
        for (int y = 20; y < 40; ++y) {
            const unsigned char* p = pixel(18, y);
            if (!(p[0] > 170 && p[0] - p[1] > 60 && p[0] - p[2] > 80))
                return false;
        }
        return true;
    }

    void writePictureIfAsked() const
    {
        const char* path = std::getenv("SORRELVANE_ERROR_PANEL_PNG");
        if (!path || !*path)
            return;
#ifdef SORRELVANE_HAVE_PNG_WRITER
        std::vector<uint8_t> rows(pixels.size());
        const std::size_t row = static_cast<std::size_t>(Width) * 3;
        for (int y = 0; y < Height; ++y)
            std::memcpy(rows.data() + static_cast<std::size_t>(y) * row, pixel(0, y), row);
        EXPECT_TRUE(assetgen::writePng(path, Width, Height, assetgen::PngFormat::RGB, rows));
#else
        ADD_FAILURE() << "built without the tools' PNG writer";
#endif
    }

    int tick = 0;
    std::vector<unsigned char> pixels;
    std::unique_ptr<Application> app;
};

} // namespace

TEST_F(ReloadOnSaveGL, SavesReloadOnceAndShaderErrorsShowUntilFixed)
{
    frames(5);
    LogCapture log;

    // A save by rename of the script: one F2-style reload.
    saveByRename("data/script.txt", readText("data/script.txt"));
    ASSERT_GT(framesUntil(log, "file changed: data/script.txt, reloading script and shaders"), 0);
    frames(SettleFrames);
    EXPECT_EQ(count(log, "file changed: "), 1);
    EXPECT_EQ(count(log, "loading script data/script.txt"), 1);
    EXPECT_FALSE(accentStripeShows());

    // A burst of saves of a scene's text, a frame apart: still one reload.
    log.clear();
    const std::string poem = readText("data/text/summer.txt");
    for (int i = 0; i < 6; ++i) {
        writeText("data/text/summer.txt", poem + (i % 2 ? "" : "\n"));
        frame();
    }
    ASSERT_GT(framesUntil(log, "file changed: data/text/summer.txt, reloading script and shaders"), 0);
    frames(SettleFrames);
    EXPECT_EQ(count(log, "file changed: "), 1);

    // A shader with a syntax error: the shaders alone reload, the driver's complaint is logged,
    // and the panel is drawn over the frame.
    log.clear();
    const std::string good = readText("data/shaders/title.fs");
    saveByRename("data/shaders/title.fs", good + "\nthis is not glsl\n");
    ASSERT_GT(framesUntil(log, "file changed: data/shaders/title.fs, reloading shaders"), 0);
    frames(2);
    EXPECT_EQ(count(log, "file changed: "), 1);
    EXPECT_EQ(count(log, "loading script"), 0);
    EXPECT_TRUE(log.contains("output from fragment shader:"));
    const auto& problems = app->demo().loadProblems().problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().text.rfind("data/shaders/title.fs: ", 0), 0u) << problems.front().text;
    EXPECT_TRUE(accentStripeShows());

    // The fixed save takes the panel away.
    log.clear();
    saveByRename("data/shaders/title.fs", good);
    ASSERT_GT(framesUntil(log, "file changed: data/shaders/title.fs, reloading shaders"), 0);
    frames(2);
    EXPECT_TRUE(app->demo().loadProblems().empty());
    EXPECT_FALSE(accentStripeShows());
}

TEST_F(ReloadOnSaveGL, ScriptAndShaderErrorsShowOverTheRunningSceneUntilEachIsFixed)
{
    // Zived, which needs neither the title program nor the yore namespace broken below.
    System::instance().timer().set(100000);
    frames(20);
    LogCapture log;

    const std::string script = readText("data/script.txt");
    const std::string yore = "namespace yore\n{\n";
    const auto at = script.find(yore);
    ASSERT_NE(at, std::string::npos);
    const int brokenLine = static_cast<int>(std::count(script.begin(), script.begin() + at, '\n')) + 3;
    saveByRename("data/script.txt", script.substr(0, at + yore.size()) + "\tfloat mistfall = soon\n" +
                                        script.substr(at + yore.size()));
    const std::string title = readText("data/shaders/title.fs");
    saveByRename("data/shaders/title.fs", title + "\nvec4 unfinished(\n");
    // Both in one burst: the script reload covers the shaders.
    ASSERT_GT(framesUntil(log, "file changed: data/script.txt, reloading script and shaders"), 0);
    frames(SettleFrames);
    EXPECT_EQ(count(log, "file changed: "), 1);
    EXPECT_TRUE(log.contains("!! parse error on line(" + std::to_string(brokenLine) + ") : cannot parse float"));

    const LoadProblems& problems = app->demo().loadProblems();
    const auto has = [&](LoadProblems::Source source, const std::string& start) {
        return std::any_of(problems.problems().begin(), problems.problems().end(), [&](const auto& p) {
            return p.source == source && p.text.rfind(start, 0) == 0;
        });
    };
    EXPECT_TRUE(has(LoadProblems::Source::Script,
                    "data/script.txt line " + std::to_string(brokenLine) + ": cannot parse float"));
    EXPECT_TRUE(has(LoadProblems::Source::Shaders, "data/shaders/title.fs: "));
    EXPECT_TRUE(accentStripeShows());
    writePictureIfAsked();

    // The script fixed: its error goes, the shader's stays on screen.
    log.clear();
    saveByRename("data/script.txt", script);
    ASSERT_GT(framesUntil(log, "file changed: data/script.txt, reloading script and shaders"), 0);
    frames(2);
    EXPECT_FALSE(has(LoadProblems::Source::Script, ""));
    EXPECT_TRUE(has(LoadProblems::Source::Shaders, "data/shaders/title.fs: "));
    EXPECT_TRUE(accentStripeShows());

    log.clear();
    saveByRename("data/shaders/title.fs", title);
    ASSERT_GT(framesUntil(log, "file changed: data/shaders/title.fs, reloading shaders"), 0);
    frames(2);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(accentStripeShows());
}
