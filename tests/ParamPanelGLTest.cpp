// The parameter panel through the whole program path in a real window: F5 from SDL's queue, the
// developer keys, the Gui fed by the window and ImGui's OpenGL 2 renderer over the frame, read
// back before the swap. Hidden, it builds and draws nothing; a program that did not ask for it
// (the capture) never shows it. With SORRELVANE_PANEL_PNG_DIR set, frames of the Summer scene
// under the panel at 768 and 1080 lines, one value edited, are written there as PNG files.
#include "app/Application.h"
#include "app/System.h"
#include "render/GLProbe.h"
#include "script/Params.h"
#include "support/LogCapture.h"
#include "support/ProgramKeys.h"
#include "support/ScratchDataSet.h"

#ifdef SORRELVANE_HAVE_PNG_WRITER
#include "PngWriter.h"
#endif

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using namespace democore;

namespace {

constexpr int Width = 640;
constexpr int Height = 480;

Demo::Startup windowed(int width, int height)
{
    return Demo::Startup{[width, height] {
                             WindowSetup setup;
                             setup.width = width;
                             setup.height = height;
                             setup.fullscreen = false;
                             setup.sound = false;
                             return std::optional<WindowSetup>(setup);
                         },
                         true, false};
}

// ImGui's title bar of the focused window, (41, 74, 122), along a row for a quarter of the
// frame's width: the panel is up.
bool titleBarIn(const probe::Pixels& pixels)
{
    for (int y = 0; y < pixels.height; ++y) {
        int run = 0;
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint8_t* p = pixels.at(x, y);
            const bool blue = std::abs(p[0] - 41) <= 4 && std::abs(p[1] - 74) <= 4 && std::abs(p[2] - 122) <= 4;
            run = blue ? run + 1 : 0;
            if (run >= pixels.width / 4)
                return true;
        }
    }
    return false;
}

bool panelInFrame(Application& app)
{
    bool shown = false;
    app.runFrame([&shown] { shown = titleBarIn(probe::window()); });
    return shown;
}

void pressF5(Application& app)
{
    settle(app);
    queueKey(SDLK_F5, true);
    app.runFrame();
    queueKey(SDLK_F5, false);
    app.runFrame();
}

} // namespace

// The program in developer mode on no data set, with the panel asked for or not.
class ParamPanelGL : public ::testing::Test {
protected:
    bool start(bool withPanel)
    {
        app = std::make_unique<Application>(windowed(Width, Height), true);
        if (!app->isReady())
            return false;
        System::instance().setEndTime(600000);
        if (withPanel)
            app->developer().enableParamPanel();
        app->loadAndStart();
        return true;
    }

    LogCapture quiet;
    std::unique_ptr<Application> app;
};

TEST_F(ParamPanelGL, F5ShowsThePanelOverTheFrameAndHidesItAgain)
{
    Params& params = Params::instance();
    params.addFloat("title", "logosize", 0.25f);
    params.addColor3("summer", "sun", demomath::Color3(1.0f, 0.6f, 0.2f));
    if (!start(true))
        GTEST_SKIP() << "no window (run under xvfb-run)";

    EXPECT_FALSE(panelInFrame(*app));
    EXPECT_EQ(app->developer().gui(), nullptr) << "nothing of the panel exists before it is shown";

    pressF5(*app);
    EXPECT_TRUE(panelInFrame(*app));
    ASSERT_NE(app->developer().gui(), nullptr);
    EXPECT_EQ(app->developer().gui()->windowCount(), 1);
    EXPECT_GT(app->developer().gui()->vertexCount(), 0);

    pressF5(*app);
    const int built = app->developer().gui()->frameCount();
    EXPECT_FALSE(panelInFrame(*app));
    EXPECT_FALSE(panelInFrame(*app));
    EXPECT_EQ(app->developer().gui()->frameCount(), built) << "hidden, no frame of it is built";

    pressF5(*app);
    EXPECT_TRUE(panelInFrame(*app)) << "and shown again";
}

TEST_F(ParamPanelGL, AProgramThatDidNotAskForItNeverShowsIt)
{
    if (!start(false))
        GTEST_SKIP() << "no window (run under xvfb-run)";
    pressF5(*app);
    EXPECT_TRUE(app->demo().developerKeys().panelShown());
    EXPECT_FALSE(panelInFrame(*app));
    EXPECT_EQ(app->developer().gui(), nullptr);
}

// Not a check: pictures to look at, made only when asked for.
TEST(ParamPanelPictures, OverTheSummerScene)
{
    const char* dir = std::getenv("SORRELVANE_PANEL_PNG_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set SORRELVANE_PANEL_PNG_DIR to write them";
#ifndef SORRELVANE_HAVE_PNG_WRITER
    GTEST_SKIP() << "built without the tools' PNG writer";
#else
    copyDataSetWithoutMusic();
    for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
        LogCapture quiet;
        auto app = std::make_unique<Application>(windowed(width, height), true);
        if (!app->isReady())
            GTEST_SKIP() << "no window (run under xvfb-run)";
        int tick = 0;
        System::instance().setTickSource([&tick] { return tick; });
        app->developer().enableParamPanel();
        app->loadAndStart();
        app->startAt(44000);
        pressF5(*app);
        // One value changed and not saved, so its mark shows.
        if (DeveloperMode* mode = app->developer().developerMode()) {
            const auto& floats = Params::instance().namespaces().at("summer").floats;
            if (!floats.empty()) {
                const ParamRef ref{"summer", floats.begin()->first, ParamType::Float};
                mode->beginEdit(ref);
                mode->updateEdit(ref, floats.begin()->second * 1.25f + 0.05f);
                mode->commitEdit(ref);
            }
        }
        // The scene's own values, then every colour of the script through the filter.
        for (const std::string filter : {"", "color"}) {
            app->developer().paramPanel()->setFilter(filter);
            probe::Pixels pixels;
            for (int i = 0; i < 60; ++i) {
                tick += 16;
                app->runFrame([&pixels] { pixels = probe::window(); });
            }
            std::vector<uint8_t> rows(static_cast<std::size_t>(width) * height * 3);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        rows[(static_cast<std::size_t>(y) * width + x) * 3 + c] = pixels.at(x, height - 1 - y)[c];
            const std::string path = std::string(dir) + "/panel-" + std::to_string(height) +
                                     (filter.empty() ? "" : "-" + filter) + ".png";
            EXPECT_TRUE(assetgen::writePng(path, width, height, assetgen::PngFormat::RGB, rows)) << path;
        }
        app.reset();
    }
#endif
}

// The real scenes on the real data set: what they read only when they start is found while
// they start, and an edit of it (or its undo) restarts them in the next frame, the history kept.
TEST(ParamPanelLiveTuning, AValueTheScenesReadOnlyAtStartRestartsThemWhenEdited)
{
    copyDataSetWithoutMusic();
    LogCapture log;
    auto app = std::make_unique<Application>(windowed(Width, Height), true);
    if (!app->isReady())
        GTEST_SKIP() << "no window (run under xvfb-run)";
    System::instance().setEndTime(600000);
    app->developer().enableParamPanel();
    app->loadAndStart();
    app->runFrame();
    DeveloperMode* mode = app->developer().developerMode();
    ASSERT_NE(mode, nullptr);
    const ParamRef stars{"yore", "starcount", ParamType::Int};
    ASSERT_TRUE(mode->restartsScenes(stars));
    EXPECT_FALSE(mode->restartsScenes({"title", "starcount", ParamType::Int})) << "not read";

    const std::string restart = "a value the scenes read when they start changed: restarting the scenes";
    const auto restarts = [&log, &restart] {
        const auto lines = log.messages();
        return std::count(lines.begin(), lines.end(), restart);
    };
    const int count = std::get<int>(*Params::instance().find("yore", "starcount", ParamType::Int));
    mode->beginEdit(stars);
    mode->updateEdit(stars, count + 1);
    mode->commitEdit(stars);
    app->runFrame();
    EXPECT_EQ(restarts(), 1);
    app->runFrame();
    EXPECT_EQ(restarts(), 1) << "once for one change";
    mode->requestUndo();
    app->runFrame();
    EXPECT_EQ(restarts(), 2);
    EXPECT_TRUE(mode->history().canRedo()) << "the restart keeps the history";
    EXPECT_TRUE(mode->restartsScenes(stars)) << "and learns the start's reads again";
}
