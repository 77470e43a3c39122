// System: the process-wide context. It holds the demo clock, the configuration the script's
// config block sets, the developer flag, the loading-bar and frame-rate counters, and (once the
// platform layer is up) the window, view and music.
#pragma once

#include "core/DemoTimer.h"
#include "core/WindowSetup.h"
#include "window/GLView.h"

#include <memory>
#include <string>

namespace democore {

class Demo;

class System {
public:
    static System& instance();

    // Fresh clock and counters, audible, end time 1000 ms.
    void init();

    // Configuration set by the script loader.
    void setDeveloperMode(bool on) { developerMode_ = on; }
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

    // Loading-bar counters.
    void addLoadTotal(int n) { loadTotal_ += n; }
    void addLoadDone(int n) { loadDone_ += n; }
    int loadTotal() const { return loadTotal_; }
    int loadDone() const { return loadDone_; }

    // The demo clock.
    int getTime() const { return timer_->time(); }
    float getFps() const { return fps_; }
    DemoTimer& timer() { return *timer_; }
    // Window and GL start-up; failures are logged and shown, and answer false.
    bool openWindow(const WindowSetup& setup);
    void checkGLError(const char* label);
    void killWindow();
    void swapBuffers();
    void setWindowText(const std::string& text);
    bool keyDown(int vk) const;
    bool keyPressed(int vk) const;

    // Music.
    bool loadSound(const std::string& path);
    void playMusic();
    void pauseSound();
    void releaseSound();

    // Per frame: clock with resynchronisation to the music, frame-rate count.
    void tick();
    // Developer keys that act on the clock and the sound.
    void handleKeys(Demo& demo);
    // False once Escape is held or the end time is reached.
    bool isRunning() const;

    void seek(int deltaMs);
    void jumpToJumpTime();
    void toggleMute();
    void setPaused(bool paused);
    void drawLoadingBar();

    // Projection helpers for 2D passes; restorePerspective goes back to the view's 3D projection.
    void setOrtho(float width, float height);
    void setOrthoWindow();
    void restorePerspective();
    float aspectRatio() const { return view_->aspectRatio(); }
    GLView& view() { return *view_; }

    // Replaces the clock's tick source (tests drive the clock by hand).
    void setTickSource(DemoTimer::TickSource source);

private:
    System();

    bool developerMode_ = true;
    int loadTotal_ = 0;
    int loadDone_ = 0;
    int fpsFrames_ = 0;
    int fpsLastTime_ = 0;
    int fpsElapsed_ = 0;
    float fps_ = 0.0f;
    int endTime_ = 1000;
    int jumpTime_ = 0;
    std::string song_;
    bool soundEnabled_ = true;
    bool dialogSound_ = true;
    bool audible_ = true;
    std::unique_ptr<GLView> view_;
    std::unique_ptr<DemoTimer> timer_;
};

} // namespace democore
