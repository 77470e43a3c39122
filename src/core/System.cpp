/*
 * A single object, made at the first instance() call, owns the view and the clock. Time queries,
 * seeks and pausing go to whichever timer is current, and the projection helpers set OpenGL matrix
 * state that later drawing uses.
 */
#include "core/System.h"

#include "core/Demo.h"
#include "core/VirtualKeys.h"

#include <GL/glew.h>

namespace democore {

System& System::instance()
{
    static System system;
    return system;
}

System::System() : view_(std::make_unique<GLView>()), timer_(std::make_unique<DemoTimer>()) {}

// Replaces the view and the clock, so references from view() or timer() must be fetched again. An
// end time set earlier is lost, while the song, jump time and sound switches stay.
void System::init()
{
    view_ = std::make_unique<GLView>();
    timer_ = std::make_unique<DemoTimer>();
    loadTotal_ = loadDone_ = 0;
    fpsFrames_ = fpsLastTime_ = fpsElapsed_ = 0;
    fps_ = 0.0f;
    audible_ = true;
    endTime_ = 1000;
}

void System::setSoundEnabled(bool on)
{
    // With the dialog's sound off this stores false, so a later setDialogSound(true) alone does
    // not turn sound back on.
    soundEnabled_ = on && dialogSound_;
}

void System::setOrtho(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void System::setOrthoWindow()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped against setOrtho, so y grows downwards from the top left corner.
    glOrtho(0.0, view_->width(), view_->height(), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void System::restorePerspective()
{
    view_->applyPerspective();
}

void System::setTickSource(DemoTimer::TickSource source)
{
    // Call this after init(), which would put a default timer back.
    timer_ = std::make_unique<DemoTimer>(std::move(source));
}

} // namespace democore

namespace democore {

// Platform parts: wired to the window and sound layers as those land.
bool System::openWindow(const WindowSetup& setup)
{
    dialogSound_ = setup.sound;
    return true;
}
void System::checkGLError(const char*) {}
void System::killWindow() {}
void System::swapBuffers() {}
void System::setWindowText(const std::string&) {}
bool System::keyDown(int) const { return false; }
bool System::keyPressed(int) const { return false; }
bool System::loadSound(const std::string&) { audible_ = true; return true; }
void System::playMusic() {}
void System::pauseSound() {}
void System::releaseSound() {}
void System::tick() {}
void System::handleKeys(Demo&) {}
bool System::isRunning() const { return !keyDown(vk::Escape) && getTime() < endTime_; }
void System::seek(int deltaMs) { timer_->seekBy(deltaMs); }
void System::jumpToJumpTime() { timer_->set(jumpTime_); }
void System::toggleMute() { audible_ = !audible_; }
void System::setPaused(bool paused) { timer_->setPaused(paused); }
void System::drawLoadingBar() {}

} // namespace democore
