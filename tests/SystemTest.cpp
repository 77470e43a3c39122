// The per-frame clock, the developer keys and the Demo's reload and timing-mark keys, driven by a
// fake clock, a fake track and key events fed to the window the way the event loop feeds them.
#include "core/Track.h"
#include "app/Demo.h"
#include "app/DeveloperMode.h"
#include "app/System.h"
#include "core/VirtualKeys.h"
#include "script/Params.h"
#include "sync/SyncManager.h"
#include "support/LogCapture.h"
#include "window/GLWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace democore;

namespace {

// A track whose heard position the test sets; it records what the system asks of it.
class FakeMusic : public Track {
public:
    // Milliseconds, like the clock. frame() moves it along, and tests overwrite it to make the
    // music disagree with the clock.
    int position = 0;
    int length = 200000;
    bool paused = false;
    float lastVolume = -1.0f;
    std::vector<int> seeks;
    // Handed out by lostReason(); the lost-sound test fills it in to make System treat the track
    // as gone.
    std::string lost;

    std::string lostReason() const override { return lost; }
    int getPosition() const override { return position; }
    int getLength() const override { return length; }
    void setPosition(int ms) override { position = ms; }
    void seekBy(int delta) override
    {
        seeks.push_back(delta);
        // Clamps at the start only. A target at or past the end is dropped, not clamped: from
        // 29500 in a track of 30000, a step of 1000 leaves the position at 29500.
        const int target = std::max(0, position + delta);
        if (target < length)
            position = target;
    }
    void setPaused(bool p) override { paused = p; }
    void play() override { position = 0; }
    void setVolume(float volume) override { lastVolume = volume; }
    bool load(const std::string&) override { return true; }
    void getSpectrum(float*, int) const override {}
    void getWaveData(float*, int) const override {}
    void release() override {}
};

// Writes its init and deinit calls into the fixture's journal, which lets the key tests tell a
// scene restart from a plain reload. It holds a reference, so the journal must outlive the demo
// that owns the scene.
class Scripted : public Scene {
public:
    explicit Scripted(std::vector<std::string>& journal) : journal_(journal) {}
    void init() override { journal_.push_back("init"); }
    void deinit() override { journal_.push_back("deinit"); }
    void update() override {}
    void draw() override {}

private:
    std::vector<std::string>& journal_;
};

// Sets up the System singleton with a fake clock and a fake track, plus a Demo with one
// journalling scene. Tests feed keys with key() and then call frame(), so each timing can be
// worked out by hand.
class SystemFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        System& system = System::instance();
        // System is shared by the whole process and init() resets values such as the end time, so
        // the settings below must come after it.
        system.init();
        system.setTickSource([this] { return now; });
        system.setDeveloperMode(true);
        system.setEndTime(199000);
        system.setJumpTime(75000);
        auto fake = std::make_unique<FakeMusic>();
        // Ownership passes to System on the next line; this plain pointer stays usable until
        // TearDown replaces the music.
        music = fake.get();
        system.setMusic(std::move(fake));
        demo = std::make_unique<Demo>("script-that-is-not-there.txt",
                                      Demo::Startup{[] { return std::optional<WindowSetup>(WindowSetup{}); }, false, false});
        auto scene = std::make_unique<Scripted>(journal);
        demo->addScene("title", std::move(scene));
        demo->start();
    }

    void TearDown() override
    {
        // The demo goes first, while the journal its scene refers to and the music are both still
        // there.
        demo.reset();
        System::instance().setMusic(nullptr);
    }

    // One pass of the main loop's clock and key steps; the music plays along with the clock.
    void frame(int elapsed = 16)
    {
        // Keys are handled before the clock moves, so a seek or jump shows up with the frame's own
        // time added: a jump to 75000 reads 75016 after one frame.
        System& system = System::instance();
        system.handleKeys(*demo);
        now += elapsed;
        if (!music->paused)
            music->position += elapsed;
        system.tick();
        system.pollOneEvent(); // no event queued: only the key-press cycle ends
        demo->update();
    }

    // The window procedure taking one queued event, as the main loop's poll does.
    void key(int vk, bool down) { System::instance().window().handleKey(vk, down); }
    void otherEvent() { System::instance().window().handleEvent(WindowEvent{}); }

    // Milliseconds returned by the tick source. It starts far from 0, while demo time is counted
    // from 0, so the two cannot be mixed up unnoticed.
    int now = 100000;
    FakeMusic* music = nullptr;
    std::vector<std::string> journal;
    std::unique_ptr<Demo> demo;
};

} // namespace

TEST_F(SystemFrames, ClockFollowsMusicWithoutResyncWhileInStep)
{
    LogCapture capture;
    for (int i = 0; i < 100; ++i)
        frame();
    // 100 frames of 16 ms, with the music moving by the same amount each time.
    EXPECT_EQ(System::instance().getTime(), 1600);
    EXPECT_EQ(capture.text().find("audio out of sync!"), std::string::npos);

    music->position += 500; // the sound library jumped ahead
    // The clock alone would reach 1616, but the music is at 1600 + 500 + 16 = 2116, and the clock
    // must take over that value.
    frame();
    EXPECT_EQ(System::instance().getTime(), music->position);
    EXPECT_NE(capture.text().find("audio out of sync!"), std::string::npos);
}

TEST_F(SystemFrames, LostSoundLeavesTheClockOnItsTimerWithOneLineAndTheKeysStillMoveIt)
{
    LogCapture capture;
    for (int i = 0; i < 60; ++i)
        frame();
    const int before = System::instance().getTime();
    // The output went away: the library now says the track ran out, or stands still.
    music->lost = "the sound device was disconnected";
    music->position = music->length;
    for (int i = 0; i < 60; ++i) {
        frame();
        // Flips between the end and the start after each frame, so any correction from the track
        // would throw the clock far off.
        music->position = i % 2 ? 0 : music->length;
    }
    EXPECT_EQ(System::instance().getTime(), before + 60 * 16) << "no jump, no stall";
    EXPECT_TRUE(System::instance().soundLost());
    EXPECT_EQ(capture.text().find("audio out of sync!"), std::string::npos);
    const auto& lines = capture.messages();
    // Counted rather than searched for, because the loss lasts 60 frames and must still be
    // reported just once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("sound lost (the sound device was disconnected)") == 0; }),
              1);

    // Developer mode moves and pauses the clock alone.
    System::instance().seek(1000);
    EXPECT_EQ(System::instance().getTime(), before + 60 * 16 + 1000);
    System::instance().setPaused(true);
    frame();
    EXPECT_EQ(System::instance().getTime(), before + 60 * 16 + 1000);
    System::instance().setPaused(false);
    frame();
    // Only the 16 ms of the resumed frame are added; the tick source also moved during the paused
    // frame, and that time must not be caught up.
    EXPECT_EQ(System::instance().getTime(), before + 60 * 16 + 1016);
}

TEST_F(SystemFrames, NoCorrectionInTheLastFortyMillisecondsOfTheTrack)
{
    music->length = 1000;
    System::instance().timer().set(970);
    // Far enough from the clock to bring on a correction anywhere earlier in the track.
    music->position = 0;
    frame(); // 986 > 1000 - 40: runs free whatever the music says
    EXPECT_EQ(System::instance().getTime(), 986);
}

TEST_F(SystemFrames, FpsCountedInDemoTimeAndFrozenWhilePaused)
{
    // 62 frames make only 992 ms; the 63rd takes demo time past a full second, and 63 / 1.008 s
    // gives 62.5.
    for (int i = 0; i < 63; ++i)
        frame(16);
    EXPECT_NEAR(System::instance().getFps(), 62.5f, 0.01f); // 63 frames over 1008 ms
    const float before = System::instance().getFps();
    System::instance().setPaused(true);
    // 3200 ms pass on the tick source but none in demo time, so no new count may be finished.
    for (int i = 0; i < 200; ++i)
        frame(16);
    EXPECT_EQ(System::instance().getFps(), before);
}

TEST_F(SystemFrames, HeldArrowsRepeatEveryFrameShiftForFineSteps)
{
    struct Case {
        int arrow;
        bool shift;
        int start;
        int expected;
    };
    // Every case runs ten frames of 16 ms. Right steps 1000 ms a frame, or 2 ms with shift. Left
    // from 5000 goes 4016, 3032, 2048, 1064, 80; then each step clamps to 0 and the frame adds 16,
    // so it ends at 16.
    const Case cases[] = {
        {vk::Right, false, 20000, 20000 + 10 * 16 + 10 * 1000},
        {vk::Right, true, 20000, 20000 + 10 * 16 + 10 * 2},
        {vk::Left, false, 5000, 16},    // clamps at 0, then runs on
        {vk::Left, true, 20000, 20000 + 10 * 16 - 10 * 2},
    };
    for (const auto& c : cases) {
        System::instance().timer().set(c.start);
        // Clock and music start together, so the result shows the key steps and not a resync.
        music->position = c.start;
        if (c.shift)
            key(vk::Shift, true);
        key(c.arrow, true);
        for (int i = 0; i < 10; ++i)
            frame();
        key(c.arrow, false);
        // Released in every case, pressed or not, so shift cannot leak into the next one.
        key(vk::Shift, false);
        EXPECT_EQ(System::instance().getTime(), c.expected) << c.arrow << " shift " << c.shift;
    }
}

TEST_F(SystemFrames, SeekBeyondTrackEndMovesOnlyTheClock)
{
    music->length = 30000;
    System::instance().timer().set(29500);
    music->position = 29500;
    // The target, 30500, lies past the 30000 ms track, so the fake ignores the seek while the
    // clock still moves.
    System::instance().seek(1000);
    EXPECT_EQ(System::instance().getTime(), 30500);
    EXPECT_EQ(music->position, 29500);
}

TEST_F(SystemFrames, JumpMuteAndPauseActOnTheKeyDownEventOnly)
{
    System& system = System::instance();
    key(vk::J, true);
    frame();
    EXPECT_EQ(system.getTime(), 75000 + 16);
    EXPECT_EQ(music->position, 75000 + 16);

    // Held without a new key-down: no second jump.
    System::instance().timer().set(80000);
    // Moved together with the clock; otherwise a resync could hide or imitate a second jump.
    music->position = 80000;
    frame();
    EXPECT_EQ(system.getTime(), 80016);
    key(vk::J, false);

    key(vk::S, true);
    frame();
    EXPECT_FALSE(system.isAudible());
    key(vk::S, false);
    key(vk::S, true);
    // Ends the key press before handleKeys() sees it. Had it counted, this second S would have
    // switched the sound back on.
    otherEvent();
    frame();
    EXPECT_FALSE(system.isAudible()) << "a key-down followed by another event is gone before it is read";
    key(vk::S, false);

    key(vk::Space, true);
    frame();
    EXPECT_FALSE(demo->isRunning());
    EXPECT_TRUE(music->paused);
    const int pausedAt = system.getTime();
    frame();
    frame();
    EXPECT_EQ(system.getTime(), pausedAt);
    key(vk::Space, false);
    // Pausing toggles, so resuming takes a release and a fresh key-down; the frames with the key
    // held did not resume.
    key(vk::Space, true);
    frame();
    EXPECT_TRUE(demo->isRunning());
    EXPECT_FALSE(music->paused);
}

TEST_F(SystemFrames, DeveloperKeysIgnoredOutsideDeveloperMode)
{
    System::instance().setDeveloperMode(false);
    System::instance().timer().set(5000);
    music->position = 5000;
    key(vk::Right, true);
    key(vk::F2, true);
    frame();
    // A working Right key would have given 6016; a working F2 would have left deinit and init in
    // the journal.
    EXPECT_EQ(System::instance().getTime(), 5016);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SystemFrames, EscapeOrEndTimeEndsTheRun)
{
    System& system = System::instance();
    EXPECT_TRUE(system.isRunning());
    key(vk::Escape, true);
    // Escape works as soon as the window takes the event; no frame is run in between.
    EXPECT_FALSE(system.isRunning());
    key(vk::Escape, false);
    system.timer().set(199000);
    EXPECT_FALSE(system.isRunning());
    system.init();
    // init() drops the 199000 from SetUp and goes back to the default.
    EXPECT_EQ(system.endTime(), 1000);
}

TEST_F(SystemFrames, ReloadKeysRereadScriptEveryFrameTheyAreHeld)
{
    struct Case {
        int vk;
        bool reinitScenes;
    };
    // J is in the table because, besides jumping, it reloads the script and restarts the scenes
    // just as F2 does.
    for (const Case c : {Case{vk::F1, false}, Case{vk::F2, true}, Case{vk::J, true}}) {
        journal.clear();
        LogCapture capture;
        key(c.vk, true);
        frame();
        // Ends the key press, so the second load can only come from the key being held. The third
        // frame follows the release and must add none, which makes two loads in all.
        otherEvent();
        frame();
        key(c.vk, false);
        frame();
        const auto lines = capture.messages();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "loading script script-that-is-not-there.txt"), 2)
            << "key " << c.vk;
        const std::vector<std::string> twice{"deinit", "init", "deinit", "init"};
        EXPECT_EQ(journal, c.reinitScenes ? twice : std::vector<std::string>{}) << "key " << c.vk;
    }
}

TEST_F(SystemFrames, SHeldRestoresFullVolumeEveryFrame)
{
    System& system = System::instance();
    key(vk::S, true);
    frame(); // the key-down toggles the mute off...
    frame(); // ...and the held key keeps flipping the sound switch and re-applying full volume
    key(vk::S, false);
    EXPECT_FALSE(system.isAudible());
    // Full volume is asked for; the stream's sound switch decides what is heard.
    EXPECT_EQ(music->lastVolume, 1.0f);
}

TEST_F(SystemFrames, EnterMarksPressToReleaseWithoutStamp)
{
    System::instance().timer().set(15000);
    music->position = 15000;
    LogCapture capture;
    key(vk::Enter, true);
    for (int i = 0; i < 25; ++i)
        frame(16); // the mark starts in the first frame, at 15016
    // Frame 25 ended at 15400. The release is noticed in the next frame, at 15416, so the mark is
    // 15416 - 15016 = 400 ms long; the log line gives start and length.
    key(vk::Enter, false);
    frame(16);
    EXPECT_EQ(capture.text(), "15016 400\n");
}

TEST_F(SystemFrames, TTogglesTheStripOnlyInDeveloperMode)
{
    System& system = System::instance();
    const DeveloperKeys& keys = demo->developerKeys();
    struct Case {
        bool developerMode;
        bool shownAfter;
    };
    // Order matters, as the strip keeps its state between cases: turned on, left on outside
    // developer mode, turned off, left off.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        system.setDeveloperMode(c.developerMode);
        key(vk::T, true);
        demo->update(); // in the frame whose poll took the key-down
        key(vk::T, false);
        // Lets the demo see the key up, so the next case's key-down counts as a new press.
        demo->update();
        EXPECT_EQ(keys.stripShown(), c.shownAfter) << "developer mode " << c.developerMode;
    }
}

TEST_F(SystemFrames, EnterMarksOfThisRunAreKeptUpToTheirLimit)
{
    LogCapture quiet;
    const DeveloperKeys& keys = demo->developerKeys();
    std::vector<int> starts;
    // Two more marks than are kept. Each one starts in the first frame, is held for a second and
    // ends in the third, two frames of 16 ms after its start.
    for (std::size_t i = 0; i < DeveloperKeys::MaxMarks + 2; ++i) {
        key(vk::Enter, true);
        frame();
        starts.push_back(System::instance().getTime());
        frame();
        key(vk::Enter, false);
        frame();
    }
    auto marks = keys.marksUntil(System::instance().getTime());
    ASSERT_EQ(marks.size(), DeveloperKeys::MaxMarks);
    EXPECT_EQ(marks.front().start, starts[2]); // the two oldest gave way
    EXPECT_EQ(marks.back().start, starts.back());
    EXPECT_EQ(marks.back().end - marks.back().start, 32);

    // A mark still held reaches up to the time asked about.
    key(vk::Enter, true);
    frame();
    const int start = System::instance().getTime();
    marks = keys.marksUntil(start + 500);
    // The mark still held comes on top of the finished ones, so the limit is exceeded by one here.
    ASSERT_EQ(marks.size(), DeveloperKeys::MaxMarks + 1);
    EXPECT_EQ(marks.back().start, start);
    EXPECT_EQ(marks.back().end, start + 500);
}

TEST(SystemDump, F4WritesScriptDump)
{
    System& system = System::instance();
    system.init();
    system.setDeveloperMode(true);
    Demo demo("missing.txt", Demo::Startup{[] { return std::optional<WindowSetup>(WindowSetup{}); }, false, false});
    // A dump left by an earlier run would satisfy the exists check below.
    std::filesystem::remove("script_dump.txt");
    LogCapture capture;
    system.window().handleKey(vk::F4, true);
    demo.update();
    system.window().handleKey(vk::F4, false);
    EXPECT_TRUE(std::filesystem::exists("script_dump.txt"));
    EXPECT_TRUE(capture.contains("script dumped to script_dump.txt"));
}

TEST_F(SystemFrames, F5TogglesThePanelOnlyInDeveloperMode)
{
    System& system = System::instance();
    const DeveloperKeys& keys = demo->developerKeys();
    // The first round leaves the panel shown, so the second checks that F5 outside developer mode
    // does not hide it.
    for (const bool developer : {true, false}) {
        system.setDeveloperMode(developer);
        const bool before = keys.panelShown();
        key(vk::F5, true);
        demo->update();
        key(vk::F5, false);
        demo->update();
        EXPECT_EQ(keys.panelShown(), developer ? !before : before) << "developer mode " << developer;
    }
}

// While the panel has the keyboard, each developer key is pressed and held for a few frames and
// released: none of them acts. Escape still ends the run.
TEST_F(SystemFrames, NoDeveloperKeyActsWhileThePanelHasTheKeyboard)
{
    System& system = System::instance();
    DeveloperKeys& keys = demo->developerKeys();
    // Must be gone before the loop, since each case checks that no dump appeared.
    std::filesystem::remove("script_dump.txt");
    struct Case {
        int vk;
        const char* what;
    };
    const Case table[] = {
        {vk::Left, "seek back"}, {vk::Right, "seek"},      {vk::J, "jump"},     {vk::S, "mute"},
        {vk::Space, "pause"},    {vk::F1, "reload"},       {vk::F2, "restart"}, {vk::Enter, "mark"},
        {vk::T, "strip"},        {vk::F5, "panel"},        {vk::F4, "dump"},
    };
    for (const Case& c : table) {
        // The first flag takes the keyboard for the panel.
        keys.gate().setTaken(true, false);
        LogCapture capture;
        journal.clear();
        const int before = system.getTime();
        key(c.vk, true);
        for (int i = 0; i < 3; ++i)
            frame();
        key(c.vk, false);
        frame();
        // Three held frames and one after the release make 64 ms. A seek or jump would add or
        // remove more, and a pause would leave the clock short.
        EXPECT_EQ(system.getTime(), before + 4 * 16) << c.what;
        EXPECT_TRUE(system.isAudible()) << c.what;
        EXPECT_TRUE(demo->isRunning()) << c.what;
        EXPECT_TRUE(journal.empty()) << c.what;
        // Catches reloads, dumps and marks at once, since each of them writes to the log when it
        // acts.
        EXPECT_TRUE(capture.text().empty()) << c.what << ": " << capture.text();
        EXPECT_TRUE(keys.marksUntil(system.getTime()).empty()) << c.what;
        EXPECT_FALSE(keys.stripShown()) << c.what;
        EXPECT_FALSE(keys.panelShown()) << c.what;
        EXPECT_FALSE(std::filesystem::exists("script_dump.txt")) << c.what;
    }
    key(vk::Escape, true);
    EXPECT_FALSE(system.isRunning()) << "Escape ends the demo whoever has the keyboard";
    key(vk::Escape, false);
}

// A key that went down while the panel had the keyboard stays the panel's until released: the
// Enter that ends a text entry does not begin a mark once the field lets go.
TEST_F(SystemFrames, AKeyPressedIntoThePanelActsOnlyAfterItsRelease)
{
    System& system = System::instance();
    DeveloperKeys& keys = demo->developerKeys();
    LogCapture capture;
    keys.gate().setTaken(true, false);
    // The key goes down while the gate is taken, and that decides whose key it is until it comes
    // up.
    key(vk::Enter, true);
    frame();
    keys.gate().setTaken(false, false); // the field let go, Enter still held
    for (int i = 0; i < 5; ++i)
        frame();
    key(vk::Enter, false);
    frame();
    // Five more held frames plus the release would have made a mark if ownership had followed the
    // gate instead of the key-down.
    EXPECT_TRUE(keys.marksUntil(system.getTime()).empty());

    key(vk::Enter, true);
    frame();
    key(vk::Enter, false);
    frame();
    EXPECT_EQ(keys.marksUntil(system.getTime()).size(), 1u) << "released once, the key is the demo's again";
}

// F6, F7 and F8 undo, redo and save the live edits: only in developer mode, and not while the
// panel has the keyboard.
TEST_F(SystemFrames, TheEditKeysActOnlyInDeveloperModeAndNotWhileThePanelHasTheKeyboard)
{
    const std::string path = "edit-keys-script.txt";
    const std::string original = "namespace title\n{\n\tfloat glow = 0.4\n}\n";
    struct Case {
        const char* what;
        bool developer;
        bool panelHasKeys;
        bool acts;
    };
    // The cases differ only in the mode switch and the gate, so each of the two conditions is
    // shown to block the keys by itself.
    const Case cases[] = {
        {"outside developer mode", false, false, false},
        {"under the panel", true, true, false},
        {"in developer mode", true, false, true},
    };
    const ParamRef glow{"title", "glow", ParamType::Float};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner scope closes the stream, so the script is complete on disk before load()
            // reads it. It is rewritten for each case because the last one saves over it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << original;
        }
        // Local stores keep the edits out of the process-wide Params and SyncManager.
        Params params;
        SyncManager sync;
        DeveloperMode mode(path, params, sync);
        mode.load();
        // Hands the demo the edit object; System::setDeveloperMode() below is a separate thing,
        // the on/off switch for developer keys.
        demo->setDeveloperMode(&mode);
        // Begin, update and commit make one undoable change from 0.4 to 0.5. It is made directly
        // on the object, so all cases start with something unsaved whatever the keys may do.
        mode.beginEdit(glow);
        mode.updateEdit(glow, 0.5f);
        mode.commitEdit(glow);
        System::instance().setDeveloperMode(c.developer);
        demo->developerKeys().gate().setTaken(c.panelHasKeys, false);

        // The update after the release makes sure the next press is seen as new.
        const auto press = [this](int vk) {
            key(vk, true);
            demo->update();
            key(vk, false);
            demo->update();
        };
        press(vk::F6);
        // Undoing the only change leaves nothing unsaved; if the key is ignored, the change stays.
        EXPECT_EQ(mode.hasUnsavedChanges(), !c.acts) << "undo";
        press(vk::F7);
        // True in each case: either redo brought the change back, or it was never undone.
        EXPECT_TRUE(mode.hasUnsavedChanges()) << "redo";
        press(vk::F8);
        EXPECT_EQ(mode.hasUnsavedChanges(), !c.acts) << "save";
        std::ifstream in(path, std::ios::binary);
        const std::string onDisk(std::istreambuf_iterator<char>(in), {});
        // Compared byte for byte, hence binary mode on both streams: the file may differ from the
        // original only if F8 saved it.
        EXPECT_EQ(onDisk == original, !c.acts);
        // The object dies at the end of this round, so the demo must let go of its pointer first.
        demo->setDeveloperMode(nullptr);
        demo->developerKeys().gate().setTaken(false, false);
    }
}
