// Key state and the event cycle of the window, through injected events and SDL's own queue
// (SDL's event subsystem needs no display). Also the key-code mapping, the multisample rule and
// the colour depth of display modes.
#include "core/VirtualKeys.h"
#include "window/DisplayModes.h"
#include "window/GLWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

using democore::GLWindow;
using democore::WindowEvent;
namespace vk = democore::vk;

namespace {

struct KeyCase {
    int sdl;
    int vk;
};

void pushKey(int sdlKey, bool isDown)
{
    SDL_Event event{};
    event.type = isDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = sdlKey;
    event.key.state = isDown ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void pushType(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// SDL's event queue only, started and emptied around each test.
class SdlEvents : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    GLWindow window;
};

} // namespace

TEST(WindowKeyCodes, SdlKeysMapToVirtualKeyCodes)
{
    const KeyCase table[] = {
        {SDLK_ESCAPE, vk::Escape}, {SDLK_SPACE, vk::Space}, {SDLK_RETURN, vk::Enter}, {SDLK_KP_ENTER, vk::Enter},
        {SDLK_LEFT, vk::Left},     {SDLK_RIGHT, vk::Right}, {SDLK_j, vk::J},          {SDLK_s, vk::S},
        {SDLK_t, vk::T},
        {SDLK_F1, vk::F1},         {SDLK_F2, vk::F2},       {SDLK_F3, vk::F3},        {SDLK_F4, vk::F4},
        {SDLK_LSHIFT, vk::Shift},  {SDLK_RSHIFT, vk::Shift}, {SDLK_a, 0x41},          {SDLK_z, 0x5A},
        {SDLK_0, 0x30},            {SDLK_9, 0x39},          {SDLK_UP, 0x26},          {SDLK_DOWN, 0x28},
        {SDLK_KP_0, 0x60},         {SDLK_KP_9, 0x69},       {SDLK_F12, 0x7B},         {SDLK_VOLUMEUP, 0},
    };
    for (const KeyCase& c : table)
        EXPECT_EQ(GLWindow::virtualKey(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST(WindowKeys, PressedLastsUntilTheNextEventDownUntilKeyUp)
{
    GLWindow window;
    window.handleKey(vk::J, true);
    EXPECT_TRUE(window.keyPressed(vk::J));
    EXPECT_TRUE(window.keyDown(vk::J));

    window.handleEvent(WindowEvent{}); // any event ends the press
    EXPECT_FALSE(window.keyPressed(vk::J));
    EXPECT_TRUE(window.keyDown(vk::J));

    window.handleKey(vk::J, true); // auto-repeat presses again
    EXPECT_TRUE(window.keyPressed(vk::J));

    window.handleKey(vk::Left, true);
    EXPECT_FALSE(window.keyPressed(vk::J)) << "a new key-down clears the older press";
    EXPECT_TRUE(window.keyPressed(vk::Left));
    EXPECT_TRUE(window.keyDown(vk::J));

    window.handleKey(vk::J, false);
    EXPECT_FALSE(window.keyDown(vk::J));
    EXPECT_FALSE(window.keyPressed(vk::Left));
    EXPECT_TRUE(window.keyDown(vk::Left));
}

TEST(WindowKeys, OutOfRangeCodesAreIgnored)
{
    GLWindow window;
    window.handleKey(0, true);
    window.handleKey(256, true);
    window.handleKey(-5, true);
    for (int code : {-5, 0, 256, 1000}) {
        EXPECT_FALSE(window.keyDown(code));
        EXPECT_FALSE(window.keyPressed(code));
    }
}

TEST(WindowKeys, CloseIsTheOnlyEventThatLeadsToQuit)
{
    GLWindow window;
    WindowEvent close;
    close.type = WindowEvent::Type::Close;
    EXPECT_TRUE(window.handleEvent(close)) << "close posts the quit request";
    WindowEvent quit;
    quit.type = WindowEvent::Type::Quit;
    EXPECT_FALSE(window.handleEvent(quit));
}

TEST_F(SdlEvents, OneEventPerPoll)
{
    pushKey(SDLK_j, true);
    pushKey(SDLK_LSHIFT, true);
    pushKey(SDLK_j, false);

    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_TRUE(window.keyPressed(vk::J));
    EXPECT_FALSE(window.keyDown(vk::Shift)) << "the second event waits for the next poll";

    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_FALSE(window.keyPressed(vk::J));
    EXPECT_TRUE(window.keyPressed(vk::Shift));
    EXPECT_TRUE(window.keyDown(vk::J));

    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_FALSE(window.keyDown(vk::J));
    EXPECT_TRUE(window.keyDown(vk::Shift));
}

TEST_F(SdlEvents, APollWithNothingQueuedEndsThePress)
{
    pushKey(SDLK_s, true);
    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_TRUE(window.keyPressed(vk::S));
    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_FALSE(window.keyPressed(vk::S)) << "a press is seen in one event cycle only";
    EXPECT_TRUE(window.keyDown(vk::S));
}

// X11 queues each mouse move and key repeat: Escape behind 40 of each must act at the next poll.
TEST_F(SdlEvents, MouseMotionAndKeyRepeatsDoNotHoldEscapeBack)
{
    pushKey(SDLK_RETURN, true);
    for (int i = 0; i < 40; ++i) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = i;
        ASSERT_EQ(SDL_PushEvent(&motion), 1);
        SDL_Event repeat{};
        repeat.type = SDL_KEYDOWN;
        repeat.key.keysym.sym = SDLK_RETURN;
        repeat.key.state = SDL_PRESSED;
        repeat.key.repeat = 1;
        ASSERT_EQ(SDL_PushEvent(&repeat), 1);
    }
    pushKey(SDLK_ESCAPE, true);

    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_TRUE(window.keyPressed(vk::Enter));
    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_TRUE(window.keyDown(vk::Escape));
    EXPECT_FALSE(window.keyPressed(vk::Enter)) << "a held key is pressed once, not at every repeat";
    EXPECT_TRUE(window.keyDown(vk::Enter));
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(SdlEvents, RightShiftCountsAsShift)
{
    pushKey(SDLK_RSHIFT, true);
    window.pollOneEvent();
    EXPECT_TRUE(window.keyDown(vk::Shift));
    pushKey(SDLK_RSHIFT, false);
    window.pollOneEvent();
    EXPECT_FALSE(window.keyDown(vk::Shift));
}

TEST_F(SdlEvents, QuitEventEndsTheLoop)
{
    pushType(SDL_QUIT);
    EXPECT_FALSE(window.pollOneEvent());
    EXPECT_TRUE(window.pollOneEvent());
}

TEST_F(SdlEvents, CloseQuitsAfterTheEventsAlreadyQueued)
{
    WindowEvent close;
    close.type = WindowEvent::Type::Close;
    pushKey(SDLK_SPACE, true);
    pushKey(SDLK_SPACE, false);
    EXPECT_TRUE(window.handleEvent(close));

    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_TRUE(window.keyPressed(vk::Space));
    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_FALSE(window.pollOneEvent()) << "the quit request comes once the queue is empty";
    EXPECT_TRUE(window.pollOneEvent()) << "and only once";
}

TEST(WindowSamples, FourElseTwoElseNone)
{
    struct Case {
        int requested;
        std::set<int> available;
        int expected;
        std::vector<int> asked;
    };
    const Case table[] = {
        {4, {4, 2}, 4, {4}},
        {4, {2}, 2, {4, 2}},
        {4, {}, 0, {4, 2}},
        {0, {4, 2}, 0, {}},
        {-1, {4}, 0, {}},
        {2, {}, 0, {2}},
    };
    for (const Case& c : table) {
        std::vector<int> asked;
        const int got = GLWindow::chooseSamples(c.requested, [&](int samples) {
            asked.push_back(samples);
            return c.available.count(samples) > 0;
        });
        EXPECT_EQ(got, c.expected) << "requested " << c.requested;
        EXPECT_EQ(asked, c.asked) << "requested " << c.requested;
    }
}

TEST(WindowDisplayModes, FourBytesPerPixelCountAs32Bits)
{
    struct Case {
        Uint32 format;
        int bits;
    };
    const Case table[] = {
        {SDL_PIXELFORMAT_RGB888, 32}, // X11's depth 24 in 4-byte pixels
        {SDL_PIXELFORMAT_ARGB8888, 32},
        {SDL_PIXELFORMAT_RGB24, 24},
        {SDL_PIXELFORMAT_RGB565, 16},
        {SDL_PIXELFORMAT_UNKNOWN, 0},
    };
    for (const Case& c : table)
        EXPECT_EQ(democore::DisplayModes::bitsPerPixel(c.format), c.bits) << SDL_GetPixelFormatName(c.format);
}
