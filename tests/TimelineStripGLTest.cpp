// The timeline strip through the whole program path: a T key event from SDL's queue, the
// developer keys, and the strip drawn over the frame. Pixels are read before the swap.
#include "app/Application.h"
#include "app/System.h"
#include "render/GLProbe.h"
#include "support/LogCapture.h"
#include "support/ProgramKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace democore;

namespace {

constexpr int Width = 320;
constexpr int Height = 240;

// One frame; answers whether the strip's panel darkened the bottom rows of the cleared (black)
// frame, and checks the top stayed clear either way.
bool stripInFrame(Application& app)
{
    bool bottom = false;
    app.runFrame([&bottom] {
        const probe::Pixels pixels = probe::window();
        const auto lit = [&pixels](int x, int y) {
            const std::uint8_t* p = pixels.at(x, y);
            return p[0] + p[1] + p[2] > 0;
        };
        bottom = lit(Width / 2, 1) && lit(Width - 2, 1);
        EXPECT_FALSE(lit(Width / 2, Height - 2));
        EXPECT_FALSE(lit(Width / 2, Height / 2));
    });
    return bottom;
}

} // namespace

TEST(TimelineStripGL, TShowsAndHidesTheStripInDeveloperModeOnly)
{
    LogCapture quiet;
    Application app(Demo::Startup{[] {
                                      WindowSetup setup;
                                      setup.width = Width;
                                      setup.height = Height;
                                      setup.sound = false;
                                      return std::optional<WindowSetup>(setup);
                                  },
                                  true, false});
    if (!app.isReady())
        GTEST_SKIP() << "no window (run under xvfb-run)";
    System& system = System::instance();
    system.setEndTime(60000);

    struct Step {
        const char* what;
        bool developerMode;
        SDL_Keycode key; // pressed and released before the frame; 0 for none
        bool shown;
    };
    const Step steps[] = {
        {"at the start", true, 0, false},   {"T turns it on", true, SDLK_t, true},
        {"it stays", true, 0, true},        {"F3 does nothing", true, SDLK_F3, true},
        {"T turns it off", true, SDLK_t, false}, {"T outside developer mode", false, SDLK_t, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        system.setDeveloperMode(step.developerMode);
        if (step.key) {
            settle(app);
            queueKey(step.key, true);
            // The frame that takes the key-down acts on it; the key-up goes in the next one.
            EXPECT_EQ(stripInFrame(app), step.shown);
            queueKey(step.key, false);
        }
        EXPECT_EQ(stripInFrame(app), step.shown);
    }

    // A tool may pin it on whatever the mode.
    app.developer().pinTimelineStrip(true);
    EXPECT_TRUE(stripInFrame(app));
}
