#include "core/System.h"

#include <GL/glew.h>

namespace democore {

System& System::instance()
{
    static System system;
    return system;
}

System::System() : view_(std::make_unique<GLView>()), timer_(std::make_unique<DemoTimer>()) {}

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
    timer_ = std::make_unique<DemoTimer>(std::move(source));
}

} // namespace democore
