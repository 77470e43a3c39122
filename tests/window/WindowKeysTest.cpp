// Key state and the event cycle of the window, through injected events and SDL's own queue
// (SDL's event subsystem needs no display). Also the key-code mapping, the multisample rule and
// the colour depth of display modes.
#include "core/VirtualKeys.h"
#include "window/DisplayModes.h"
#include "window/GLWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <vector>

using democore::GLWindow;
using democore::WindowEvent;
namespace vk = democore::vk;

namespace {

// Pairs an SDL key code with the virtual key code expected for it; 0 stands for a key that has
// none.
struct KeyCase {
    int sdl;
    int vk;
};

// Zeroing the event leaves its repeat field at 0, so SDL's queue holds a fresh press and not an
// auto-repeat. A failed ASSERT here returns from this helper only; the calling test goes on.
void pushKey(int sdlKey, bool isDown)
{
    SDL_Event event{};
    event.type = isDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = sdlKey;
    event.key.state = isDown ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// For events that need nothing but their type, such as SDL_QUIT.
void pushType(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// SDL's event queue only, started and emptied around each test.
class SdlEvents : public testing::Test {
protected:
    // The flush drops whatever starting the subsystem or earlier code has queued, since the tests
    // count polls and expect to meet their own events first. A failed start is fatal, so the test
    // body is skipped.
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        // Emptied while the subsystem is still running, then the start made in SetUp is given
        // back.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // GoogleTest builds a new fixture for each test, so no key, press or pointer state carries
    // over. createWindow() is never called: polling works on the queue alone.
    GLWindow window;
};

} // namespace

TEST(WindowKeyCodes, SdlKeysMapToVirtualKeyCodes)
{
    // Several SDL keys may share one code: Return and keypad Enter, or the two Shift keys. SDL
    // letters are lower-case characters while the codes are upper-case, so SDLK_a, 0x61, has to
    // become 0x41.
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

// Follows two separate states: a press, which belongs to the latest key-down and ends with the
// next event, and a held state kept for each key until its own key-up.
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

    // A key-up is an event too, so releasing J ends the press of Left, while Left itself stays
    // down.
    window.handleKey(vk::J, false);
    EXPECT_FALSE(window.keyDown(vk::J));
    EXPECT_FALSE(window.keyPressed(vk::Left));
    EXPECT_TRUE(window.keyDown(vk::Left));
}

// Code 0 is what virtualKey() returns for an unmapped key, so such a key must leave no trace. The
// reads are checked with bad codes as well as the writes; 1000 is only ever asked about.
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
    // The return value of handleEvent() means "keep running". Close still returns true because it
    // only requests the quit; the Quit event is the one that returns false.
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

    // The second poll takes the Shift press, which ends the press of J. J is still down because
    // its key-up is third in the queue.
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
    // The queue is empty by now, yet the poll still counts as a cycle: it returns true and clears
    // the press, leaving the key held.
    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_FALSE(window.keyPressed(vk::S)) << "a press is seen in one event cycle only";
    EXPECT_TRUE(window.keyDown(vk::S));
}

// X11 queues each mouse move and key repeat: Escape behind 40 of each must act at the next poll.
TEST_F(SdlEvents, MouseMotionAndKeyRepeatsDoNotHoldEscapeBack)
{
    // The queue ends up with 82 events: Return, 40 motions, 40 repeats and Escape. The first poll
    // takes Return; the second must get past the 80 between and deliver Escape.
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
        // This mark tells a repeat from a new press. handleKey() would press the key again at each
        // key-down it is given, so the repeats have to be dropped before they reach it.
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
    // With no buffer and SDL_PEEKEVENT the call just counts the queued events and removes none, so
    // 0 means the skipped events are gone too.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(SdlEvents, RightShiftCountsAsShift)
{
    // Both Shift keys share one code, so the release of the right one clears the same state that
    // its press set.
    pushKey(SDLK_RSHIFT, true);
    window.pollOneEvent();
    EXPECT_TRUE(window.keyDown(vk::Shift));
    pushKey(SDLK_RSHIFT, false);
    window.pollOneEvent();
    EXPECT_FALSE(window.keyDown(vk::Shift));
}

TEST_F(SdlEvents, QuitEventEndsTheLoop)
{
    // Quit is reported by one poll and not remembered: the next poll returns true again, so a loop
    // has to stop at the first false.
    pushType(SDL_QUIT);
    EXPECT_FALSE(window.pollOneEvent());
    EXPECT_TRUE(window.pollOneEvent());
}

TEST_F(SdlEvents, CloseQuitsAfterTheEventsAlreadyQueued)
{
    // Close is handled before any poll, with the Space press and release already waiting. Polls
    // one and two deliver those, poll three finds the queue empty and returns false for the quit,
    // and poll four returns true.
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
    // The asked field lists the sample counts offered to the callback, in order, so the test also
    // fixes which counts are tried and when the search stops.
    struct Case {
        int requested;
        std::set<int> available;
        int expected;
        std::vector<int> asked;
    };
    // With 4 requested and only 2 available, 4 is asked and refused, then 2 is asked and taken. A
    // request of 2 never tries 4, and a request of 0 or less returns 0 without asking at all.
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
    // The storage size counts, not the colour bits: RGB888 has 24 colour bits in four bytes and
    // gives 32, while RGB24 is packed in three bytes and gives 24. A mode reported with 24 bits
    // would not be offered by the setup dialog.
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

// The pointer and typed text are read apart from the frame's one message: their events leave the
// queue when read, every other event stays for the poll.
TEST_F(SdlEvents, PointerAndTextReadsTakeOnlyTheirOwnEvents)
{
    // J goes in before the pointer and text events and S after them, so a read that took events
    // from either end of the queue would lose one of the two.
    pushKey(SDLK_j, true);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 40;
    down.button.y = 30;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    // Copying the press keeps its button and position, so the release differs in type alone.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    for (int i = 0; i < 3; ++i) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = 1;
        ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    }
    // The second text is a single character in two UTF-8 bytes; readText() must join the pieces in
    // queue order without splitting or changing bytes.
    for (const char* typed : {"a", "\xc3\xa4"}) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, "%s", typed);
        ASSERT_EQ(SDL_PushEvent(&text), 1);
    }
    pushKey(SDLK_s, true);

    // Press and release are both queued before this read. The final state is "released", yet the
    // click must still show once; the three wheel steps of 1 add up to 3.
    const democore::PointerState pointer = window.readPointer();
    EXPECT_TRUE(pointer.buttons[democore::PointerState::Left]) << "a click within the frame is seen once";
    EXPECT_EQ(pointer.x, 40.0f);
    EXPECT_EQ(pointer.y, 30.0f);
    EXPECT_EQ(pointer.wheel, 3.0f);
    EXPECT_EQ(window.readText(), "a\xc3\xa4");

    const democore::PointerState next = window.readPointer();
    EXPECT_FALSE(next.buttons[democore::PointerState::Left]) << "released, and the click was read";
    EXPECT_EQ(next.wheel, 0.0f) << "the wheel counts since the last read";
    EXPECT_EQ(window.readText(), "");

    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_TRUE(window.keyPressed(vk::J));
    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_TRUE(window.keyPressed(vk::S)) << "the reads took no message of the loop's";
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

// Each message carries when SDL took it from the system, on the host's steady clock.
TEST_F(SdlEvents, TheMessageOfAFrameCarriesItsTime)
{
    // Uses the same clock and unit as hostNs, so the values can be compared directly.
    const auto ns = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // The two readings bracket the push and the poll. A stamp cut to whole milliseconds can fall
    // before the first one: an event at 7.9 ms reads as 7, which is 0.9 ms early, hence the slack
    // in the bounds below.
    const auto before = ns();
    pushKey(SDLK_SPACE, true);
    EXPECT_TRUE(window.pollOneEvent());
    const auto after = ns();
    EXPECT_EQ(window.lastEvent().type, WindowEvent::Type::KeyDown);
    // SDL stamps in whole milliseconds.
    EXPECT_GE(window.lastEvent().hostNs, before - 2'000'000);
    EXPECT_LE(window.lastEvent().hostNs, after + 1'000'000);
    // An empty poll replaces the last event, so the Space press and its time cannot be taken for a
    // new message in the following frame.
    EXPECT_TRUE(window.pollOneEvent());
    EXPECT_EQ(window.lastEvent().type, WindowEvent::Type::Other) << "no message this frame";
}

TEST(WindowPointer, EventsHandledByTheWindowShowInTheNextRead)
{
    GLWindow window;
    // The fields after the event are what the read following it must report. One window serves all
    // steps, so each expectation includes what earlier steps left behind.
    struct Step {
        WindowEvent event;
        bool left;
        bool right;
        float wheel;
    };
    // The expectations below fix the numbering: 1 is the left button and 3 the right, as in SDL.
    const auto button = [](int which, bool down) {
        WindowEvent e;
        e.type = WindowEvent::Type::MouseButton;
        e.button = which;
        e.buttonDown = down;
        e.x = 5.0f;
        e.y = 6.0f;
        return e;
    };
    WindowEvent wheel;
    wheel.type = WindowEvent::Type::Wheel;
    wheel.wheel = -2.0f;
    // The left press was already read in step 0, so its release in step 1 does not show it again.
    // The right button pressed in step 2 is still held in step 3, where the wheel adds -2 without
    // touching the buttons.
    const Step steps[] = {
        {button(1, true), true, false, 0.0f},   // held
        {button(1, false), false, false, 0.0f}, // released before the read: read as not held
        {button(3, true), false, true, 0.0f},
        {wheel, false, true, -2.0f},
    };
    int index = 0;
    for (const Step& step : steps) {
        // Reading after each event matters: a read uses up the wheel movement and any click, so
        // joining two steps before one read would give other results.
        window.handleEvent(step.event);
        const democore::PointerState p = window.readPointer();
        EXPECT_EQ(p.buttons[democore::PointerState::Left], step.left) << "step " << index;
        EXPECT_EQ(p.buttons[democore::PointerState::Right], step.right) << "step " << index;
        EXPECT_EQ(p.wheel, step.wheel) << "step " << index;
        EXPECT_TRUE(p.inside);
        ++index;
    }
}
