#include "app/System.h"

#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "app/DemoControls.h"
#include "core/Log.h"
#include "core/VirtualKeys.h"
#include "window/DrawingScale.h"
#include "window/GLWindow.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace democore {

namespace {

// Said once when no sound device could be opened.
constexpr const char* NoSoundLine = "running on the timer, no sound";

} // namespace

System& System::instance()
{
    static System system;
    return system;
}

System::System()
      : window_(std::make_unique<GLWindow>()), timer_(std::make_unique<DemoTimer>())
{
}

System::~System() = default;

void System::init()
{
    window_ = std::make_unique<GLWindow>();
    GLView::instance().reset();
    timer_ = std::make_unique<DemoTimer>();
    loadTotal_ = loadDone_ = 0;
    loadingBarDrawn_ = false;
    fpsFrames_ = fpsLastTime_ = fpsElapsed_ = 0;
    fps_ = 0.0f;
    audible_ = true;
    endTime_ = 1000;
}

void System::setSoundEnabled(bool on)
{
    soundEnabled_ = on && dialogSound_;
    // Before the music is loaded there is no stream, and setting its volume does nothing.
    if (music_)
        music_->setVolume(1.0f);
}

// --- window ---

bool System::openWindow(const WindowSetup& setup)
{
    Log::line("sound loaded, creating window");
    if (!window_->createWindow(setup.width, setup.height, 32, setup.fullscreen, setup.alwaysOnTop, 4,
                               setup.frequency)) {
        Log::line("ERROR! could not create window!\n");
        Log::line("ERROR! could not create window!\n");
        return false;
    }
    Log::line("window created, starting up openGL");
    if (!GLView::instance().init(setup.width, setup.height)) {
        Log::line("ERROR! could not initialize OpenGL!\n");
        return false;
    }
    dialogSound_ = setup.sound;
    Log::line("openGL started, starting up GLEW");
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
        Log::line("cannot initialize GLEW!");
    // GLEW's start-up may leave a harmless error behind on some drivers.
    glGetError();
    DrawingScale::setFactors(1.4f, 1.6f);
    return true;
}

void System::checkGLError(const char* label)
{
    GLView::checkError(label);
}

void System::killWindow()
{
    window_->kill();
}

void System::swapBuffers()
{
    window_->swapBuffers();
}

void System::setWindowText(const std::string& text)
{
    window_->setText(text);
}

bool System::pollOneEvent()
{
    return window_->pollOneEvent();
}

bool System::keyDown(int vk) const
{
    return window_->keyDown(vk);
}

bool System::keyPressed(int vk) const
{
    return window_->keyPressed(vk);
}

// --- music ---

bool System::loadSound(const std::string& path)
{
    audible_ = true;
    soundSystem_ = Sound::create();
    // The demo runs on without a sound device, timed by its own clock; the log is where people
    // are sent to look, and the sound library's own complaints only reach a terminal.
    if (!soundSystem_->init())
        Log::warn(NoSoundLine);
    soundLost_ = false;
    music_ = std::make_unique<SoundStream>();
    music_->load(path);
    Sound::setEnabled(isSoundEnabled());
    music_->setVolume(1.0f);
    return true;
}

void System::setMusic(std::unique_ptr<Track> music)
{
    music_ = std::move(music);
    soundLost_ = false;
}

void System::playMusic()
{
    if (music_)
        music_->play();
}

void System::pauseSound()
{
    if (music_)
        music_->pause();
}

void System::releaseSound()
{
    if (music_) {
        music_->pause();
        music_->release();
        music_.reset();
    }
    if (soundSystem_) {
        soundSystem_->shutdown();
        soundSystem_.reset();
    }
}

// --- clock and developer controls ---

void System::tick()
{
    int audioLength = music_ ? music_->getLength() : 0;
    int audioPos = music_ ? music_->getPosition() : 0;
    if (music_ && !soundLost_) {
        if (const std::string why = music_->lostReason(); !why.empty()) {
            // From here the clock is its own reference: it goes on from where it followed the
            // music, and the developer keys move it alone.
            soundLost_ = true;
            Log::warn("sound lost (" + why + "), running on the timer from " + std::to_string(timer_->time()) +
                      " ms; the music stays off until the demo is started again");
        }
    }
    if (soundLost_) {
        audioLength = 0;
        audioPos = timer_->time();
    }
    tickedAudioPos_ = audioPos;
    timer_->tick(audioPos, audioLength);

    // Counted in demo time, so the rate holds still while paused.
    const int now = getTime();
    fpsElapsed_ += std::abs(now - fpsLastTime_);
    fpsLastTime_ = now;
    ++fpsFrames_;
    if (fpsElapsed_ > 1000) {
        fps_ = static_cast<float>(fpsFrames_) / static_cast<float>(fpsElapsed_) * 1000.0f;
        fpsFrames_ = 0;
        fpsElapsed_ = 0;
    }
}

void System::handleKeys(DemoControls& demo)
{
    if (!developerMode_)
        return;
    demo.keysBeforeClock(*this);
}

bool System::isRunning() const
{
    return !keyDown(vk::Escape) && getTime() < endTime_;
}

void System::seek(int deltaMs)
{
    if (music_)
        music_->seekBy(deltaMs);
    timer_->seekBy(deltaMs);
}

void System::jumpToJumpTime()
{
    jumpTo(jumpTime_);
}

void System::jumpTo(int ms)
{
    if (music_)
        music_->setPosition(ms);
    timer_->set(ms);
}

void System::toggleMute()
{
    audible_ = !audible_;
    if (music_)
        music_->setVolume(audible_ ? 1.0f : 0.0f);
}

void System::setPaused(bool paused)
{
    if (music_)
        music_->setPaused(paused);
    timer_->setPaused(paused);
}

void System::setTickSource(DemoTimer::TickSource source)
{
    timer_ = std::make_unique<DemoTimer>(std::move(source));
}

// --- drawing ---

void System::drawLoadingBar()
{
    // The music's clock is tied to the host clock by readings taken now and then: loading gives
    // it plenty before the music starts.
    if (music_)
        music_->sampleClock();
    if (loadTotal_ <= 0 || !window_->handle())
        return;
    // A redraw clears and presents the whole window, tens of milliseconds for a software
    // renderer: the bar moves at most this often while loading, and always at the last unit.
    const int now = DemoTimer::platformTick();
    if (loadingBarDrawn_ && now - loadingBarDrawnAt_ < LoadingBarIntervalMs && loadDone_ < loadTotal_)
        return;
    loadingBarDrawn_ = true;
    loadingBarDrawnAt_ = now;
    const float r = static_cast<float>(loadDone_) / static_cast<float>(loadTotal_);
    const float fadeIn = std::pow(r, 4.0f);
    glClearColor(clearColor_.r * fadeIn, clearColor_.g * fadeIn, clearColor_.b * fadeIn, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    setOrtho(1024, 768);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const float a = 1.0f - std::pow(r, 9.0f);
    glColor4f(0.4f, 0.4f, 0.4f, a);
    glBegin(GL_LINE_LOOP);
    glVertex2f(408, 378);
    glVertex2f(616, 378);
    glVertex2f(616, 390);
    glVertex2f(408, 390);
    glEnd();

    const float x = 412.0f + std::trunc(200.0f * r);
    glColor4f(1.0f, 1.0f, 1.0f, a);
    glBegin(GL_QUADS);
    glVertex2f(412, 382);
    glVertex2f(x, 382);
    glVertex2f(x, 386);
    glVertex2f(412, 386);
    glEnd();

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    restorePerspective();
    glFlush();
    swapBuffers();
}

void System::setOrtho(float width, float height)
{
    GLView::instance().setOrtho(width, height);
}

void System::setOrthoWindow()
{
    GLView::instance().setOrthoWindow();
}

void System::restorePerspective()
{
    GLView::instance().applyPerspective();
}

} // namespace democore
