// System: the process-wide context. It owns the window, the GL view, the demo clock and the
// music, holds the configuration the script's config block sets, the developer flag and the
// loading-bar and frame-rate counters, and offers the per-frame clock advance, the developer
// keys, the projection helpers and the loading bar.
#pragma once

#include "audio/DemoTimer.h"
#include "window/WindowSetup.h"
#include "core/StepTimes.h"
#include "core/math/Color3.h"
#include "window/GLView.h"

#include <memory>
#include <string>

namespace democore {

class DemoControls;
class GLWindow;
class Sound;
class Track;

class System {
public:
    static System& instance();

    // Fresh window object (no window yet), view and clock; counters zeroed; audible; end 1000 ms.
    void init();

    // Configuration set by the script loader.
    // A forced developer mode (--developer) outlasts every script reload.
    void setDeveloperMode(bool on) { developerMode_ = on || developerForced_; }
    void forceDeveloperMode() { developerForced_ = developerMode_ = true; }
    bool isDeveloperMode() const { return developerMode_; }
    void setEndTime(int ms) { endTime_ = ms; }
    int endTime() const { return endTime_; }
    void setJumpTime(int ms) { jumpTime_ = ms; }
    int jumpTime() const { return jumpTime_; }
    void setSong(const std::string& name) { song_ = name; }
    const std::string& song() const { return song_; }
    void setSoundEnabled(bool on);
    bool isSoundEnabled() const { return soundEnabled_ && dialogSound_; }
    void setDialogSound(bool on) { dialogSound_ = on; }
    bool isAudible() const { return audible_; }

    // Window and GL start-up; failures are logged and shown, and answer false.
    bool openWindow(const WindowSetup& setup);
    void checkGLError(const char* label);
    void killWindow();
    void swapBuffers();
    void setWindowText(const std::string& text);
    // Handles at most one pending window event; false when it was the quit request.
    bool pollOneEvent();
    bool keyDown(int vk) const;
    bool keyPressed(int vk) const;
    GLWindow& window() { return *window_; }

    // Music.
    bool loadSound(const std::string& path);
    void playMusic();
    void pauseSound();
    void releaseSound();
    Track* music() { return music_.get(); }
    // Puts a track in place of the loaded one (tests use a fake).
    void setMusic(std::unique_ptr<Track> music);

    // Per frame: clock with resynchronisation to the music, frame-rate count.
    void tick();
    // True once the music's output went away: the clock then runs on its own.
    bool soundLost() const { return soundLost_; }
    // The music position the last tick compared the clock with.
    int tickedMusicPosition() const { return tickedAudioPos_; }
    // Developer keys that act on the clock and the sound.
    void handleKeys(DemoControls& demo);
    // False once Escape is held or the end time is reached.
    bool isRunning() const;

    void seek(int deltaMs);
    void jumpToJumpTime();
    // Music position and clock to ms (the clock clamped at 0).
    void jumpTo(int ms);
    void toggleMute();
    void setPaused(bool paused);

    // Loading bar: redrawn after a loaded unit, at most every LoadingBarIntervalMs until the last.
    static constexpr int LoadingBarIntervalMs = 100;
    void addLoadTotal(int n) { loadTotal_ += n; }
    void addLoadDone(int n) { loadDone_ += n; }
    void drawLoadingBar();

    // The demo clock.
    int getTime() const { return timer_->time(); }
    float getFps() const { return fps_; }
    DemoTimer& timer() { return *timer_; }
    // Replaces the clock's tick source (tests and the capture tool drive the clock by hand).
    void setTickSource(DemoTimer::TickSource source);

    // Projection helpers for 2D passes; restorePerspective goes back to the view's 3D projection.
    void setOrtho(float width, float height);
    void setOrthoWindow();
    void restorePerspective();
    float aspectRatio() const { return GLView::instance().aspectRatio(); }
    GLView& view() { return GLView::instance(); }

    // The start-up's steps from the setup dialog's OK on (the start-up benchmark reads them).
    StepTimes& startupSteps() { return startupSteps_; }

    // The colour every frame is cleared to (black; the loading bar fades in from it).
    const demomath::Color3& clearColor() const { return clearColor_; }

private:
    System();
    ~System();

    bool developerMode_ = true;
    bool developerForced_ = false;
    int loadTotal_ = 0;
    int loadDone_ = 0;
    bool loadingBarDrawn_ = false;
    int loadingBarDrawnAt_ = 0; // platform tick of the last redraw
    int fpsFrames_ = 0;
    int fpsLastTime_ = 0;
    int fpsElapsed_ = 0;
    float fps_ = 0.0f;
    std::unique_ptr<GLWindow> window_;
    int endTime_ = 1000;
    int jumpTime_ = 0;
    std::unique_ptr<Sound> soundSystem_;
    std::unique_ptr<Track> music_;
    std::string song_;
    bool soundEnabled_ = true;
    bool dialogSound_ = true;
    bool audible_ = true;
    std::unique_ptr<DemoTimer> timer_;
    demomath::Color3 clearColor_{0.0f, 0.0f, 0.0f};
    StepTimes startupSteps_;
    int tickedAudioPos_ = 0;
    bool soundLost_ = false;
};

} // namespace democore
