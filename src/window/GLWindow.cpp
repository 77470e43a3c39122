// The window and GL context over SDL2. Start-up mirrors the classic sequence: open the window
// system, probe for multisampling on a throw-away window and context, switch the display mode for
// full screen, open the window, create and bind the context, show it. Each failure point reports
// the message of its step.
#include "window/GLWindow.h"

#include "window/GLView.h"
#include "window/DisplayModes.h"
#include "window/MessageBox.h"

#include <SDL.h>
// The X server stamps every key with the moment it took it; SDL's own stamp is when the loop
// pumped it, up to a whole frame later.
#include <X11/Xlib.h>
#ifndef SDL_VIDEO_DRIVER_X11
#define SDL_VIDEO_DRIVER_X11
#endif
#include <SDL_syswm.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

namespace democore {

namespace {

// Failure messages by step.
constexpr const char* Messages[] = {
    "",
    "GLWindow::createWindow(): %s luokan rekisteröinti epäonnistui!\n",
    "GLWindow::createWindow(): ei voinut luoda FSAA dummy ikkunaa!\n",
    "GLWindow::createWindow(): FSAA testi ikkunan luonti epäonnistui!\n",
    "GLWindow::createWindow(): ei voinut aktivoida fsaa test contextia!\n",
    "GLWindow::createWindow(): ei voinut luoda ikkunaa!\n",
    "GLWindow::createWindow(): ei voinut luoda device contexia!\n",
    "GLWindow::createWindow(): haettua resoluutiota ei tueta!\n",
    "GLWindow::createWindow(): ei voinut asettaa haettua resoa!\n",
    "GLWindow::createWindow(): ei voinut luoda GL-device contexia!\n",
    "GLWindow::createWindow(): ei voinut aktivoida rendreing contexia\n",
};

enum Step { E1 = 1, E2, E3, E4, E5, E6, E7, E8, E9, E10 };

// A throw-away hidden window with a context of its own; released on scope exit.
struct ProbeWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ProbeWindow() = default;
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;
    ~ProbeWindow()
    {
        if (context) {
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        }
        if (window)
            SDL_DestroyWindow(window);
    }
    bool open(const char* title)
    {
        window = SDL_CreateWindow(title, 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        return window != nullptr;
    }
    bool createContext()
    {
        context = SDL_GL_CreateContext(window);
        return context != nullptr;
    }
};

// The first mode with at least 32 bits per pixel and exactly this size and refresh rate.
std::optional<SDL_DisplayMode> findExactMode(int width, int height, int frequency)
{
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            break;
        if (DisplayModes::bitsPerPixel(mode.format) >= 32 && mode.w == width && mode.h == height &&
            mode.refresh_rate == frequency)
            return mode;
    }
    return std::nullopt;
}

// Mouse motion, auto-repeated key-downs and input-method compositions: what the loop leaves out
// of its one event a frame.
bool isNoise(const SDL_Event& event)
{
    return event.type == SDL_MOUSEMOTION || event.type == SDL_TEXTEDITING ||
           (event.type == SDL_KEYDOWN && event.key.repeat != 0);
}

// SDL stamps an event in milliseconds of its own tick when it takes it from the system; the
// event's age tells where that falls on the host's steady clock.
std::int64_t hostNsOf(Uint32 sdlTicks)
{
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (sdlTicks == 0)
        return now;
    const Uint32 ageMs = SDL_GetTicks() - sdlTicks;
    return now - static_cast<std::int64_t>(ageMs) * 1'000'000;
}

// An X server time (ms of the server's monotonic clock, which on this machine is the host's
// steady clock) as host ns; none when it does not look like one (a remote server).
// A stamp further than this from SDL's own belongs to another key.
constexpr std::int64_t MaxSkewNs = 2'000'000'000;

std::optional<std::int64_t> hostNsOfServerTime(unsigned long serverMs)
{
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const auto nowMs = static_cast<std::uint32_t>(now / 1'000'000);
    const std::uint32_t ageMs = nowMs - static_cast<std::uint32_t>(serverMs);
    constexpr std::uint32_t MaxAgeMs = 60'000;
    if (ageMs > MaxAgeMs)
        return std::nullopt;
    // The stamp is whole ms: the key went down somewhere in that ms.
    return (now / 1'000'000 - ageMs) * 1'000'000 + 500'000;
}

WindowEvent translate(const SDL_Event& sdl)
{
    WindowEvent event;
    event.hostNs = hostNsOf(sdl.common.timestamp);
    switch (sdl.type) {
    case SDL_QUIT:
        event.type = WindowEvent::Type::Quit;
        break;
    case SDL_WINDOWEVENT:
        switch (sdl.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.type = WindowEvent::Type::Resize;
            event.width = sdl.window.data1;
            event.height = sdl.window.data2;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            event.type = WindowEvent::Type::Minimise;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            event.type = WindowEvent::Type::Close;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.type = sdl.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
        event.key = GLWindow::virtualKey(sdl.key.keysym.sym);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.type = WindowEvent::Type::MouseButton;
        event.button = sdl.button.button;
        event.buttonDown = sdl.type == SDL_MOUSEBUTTONDOWN;
        event.x = static_cast<float>(sdl.button.x);
        event.y = static_cast<float>(sdl.button.y);
        break;
    case SDL_MOUSEMOTION:
        event.type = WindowEvent::Type::MouseMove;
        event.x = static_cast<float>(sdl.motion.x);
        event.y = static_cast<float>(sdl.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        event.type = WindowEvent::Type::Wheel;
        event.wheel = static_cast<float>(sdl.wheel.y);
        break;
    case SDL_TEXTINPUT:
        event.type = WindowEvent::Type::Text;
        event.text = sdl.text.text;
        break;
    default:
        break;
    }
    return event;
}

} // namespace

GLWindow::GLWindow() = default;

GLWindow::~GLWindow()
{
    kill();
}

int GLWindow::virtualKey(int sdlKeycode)
{
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return 0x41 + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return 0x30 + (sdlKeycode - SDLK_0);
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return 0x70 + (sdlKeycode - SDLK_F1);
    if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9)
        return 0x61 + (sdlKeycode - SDLK_KP_1);
    switch (sdlKeycode) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    default: return 0;
    }
}

int GLWindow::chooseSamples(int requested, const SampleProbe& probe)
{
    if (requested <= 0)
        return 0;
    if (probe(requested))
        return requested;
    if (requested != 2 && probe(2))
        return 2;
    return 0;
}

bool GLWindow::fail(int code)
{
    char text[256];
    std::snprintf(text, sizeof text, Messages[code], className_.c_str());
    if (messageHandler_)
        messageHandler_("Error", text);
    else
        MessageBox::showWarning("Error", text);
    return false;
}

void GLWindow::setGLAttributes(int samples) const
{
    const int component = colourBits_ >= 24 ? 8 : 5;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, component);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, component);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, component);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits_);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// A format exists when a window with it opens and takes a context that reports sample buffers.
bool GLWindow::probeSamples(int samples) const
{
    setGLAttributes(samples);
    ProbeWindow probe;
    if (!probe.open("Dummy FSAA window") || !probe.createContext())
        return false;
    int buffers = 0;
    return SDL_GL_MakeCurrent(probe.window, probe.context) == 0 &&
           SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers) == 0 && buffers > 0;
}

bool GLWindow::createWindow(int width, int height, int colourBits, bool fullscreen, bool alwaysOnTop, int samples,
                            int frequency)
{
    colourBits_ = colourBits;
    fullscreen_ = fullscreen;
    width_ = width;
    height_ = height;
    alwaysOnTop_ = alwaysOnTop;

    // Opening the window system stands in for registering the window class.
    if (!videoStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(E1);
        videoStarted_ = true;
    }
    // A close request comes to the window procedure, which posts the quit itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Mouse moves are not even queued (pollOneEvent passes over any that are).
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);

    // Multisample probe on a plain throw-away window and context.
    int chosen = 0;
    {
        setGLAttributes(0);
        ProbeWindow probe;
        if (!probe.open("Dummy FSAA window"))
            return fail(E2);
        if (!probe.createContext())
            return fail(E3);
        if (SDL_GL_MakeCurrent(probe.window, probe.context) != 0) {
            kill();
            return fail(E4);
        }
        if (samples > 0 && SDL_GL_ExtensionSupported("GL_ARB_multisample")) {
            const SampleProbe real = [this](int count) { return probeSamples(count); };
            chosen = chooseSamples(samples, sampleProbe_ ? sampleProbe_ : real);
        }
    }
    samples_ = chosen;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    std::optional<SDL_DisplayMode> mode;
    if (fullscreen_) {
        mode = findExactMode(width, height, frequency);
        flags |= SDL_WINDOW_BORDERLESS;
        SDL_ShowCursor(SDL_DISABLE);
        cursorHidden_ = hidesCursor_ = true;
    } else if (alwaysOnTop_) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }

    setGLAttributes(chosen);
    window_ = SDL_CreateWindow("", 0, 0, width, height, flags);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (!window_) {
        kill();
        return fail(E5);
    }
    // The mode switch happens when the window is shown; a mode that is not offered, or a refused
    // switch, leaves a borderless window on the unchanged desktop.
    if (fullscreen_ && (!mode || SDL_SetWindowDisplayMode(window_, &*mode) != 0 ||
                        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)) {
        fullscreen_ = false;
        SDL_SetWindowFullscreen(window_, 0);
    }

    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        kill();
        return fail(E9);
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        kill();
        return fail(E10);
    }

    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    if (fullscreen_)
        checkFullscreenMode();
    SDL_DisableScreenSaver();
    SDL_StopTextInput();
    return true;
}

// After showing: if the display did not end up in the requested mode, drop to the borderless window.
void GLWindow::checkFullscreenMode()
{
    SDL_DisplayMode current{};
    const bool inMode = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) &&
                        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &current) == 0 &&
                        current.w == width_ && current.h == height_;
    if (!inMode) {
        fullscreen_ = false;
        SDL_SetWindowFullscreen(window_, 0);
    }
}

bool GLWindow::kill()
{
    if (window_) {
        if (context_) {
            SDL_GL_MakeCurrent(window_, nullptr);
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (fullscreen_)
            SDL_SetWindowFullscreen(window_, 0); // back to the desktop mode
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (cursorHidden_) {
        SDL_ShowCursor(SDL_ENABLE);
        cursorHidden_ = false;
    }
    hidesCursor_ = false;
    textInput_ = false;
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    return true;
}

bool GLWindow::keyDown(int vk) const
{
    return vk >= 0 && vk < static_cast<int>(down_.size()) && down_[static_cast<std::size_t>(vk)];
}

bool GLWindow::keyPressed(int vk) const
{
    return vk >= 0 && vk < static_cast<int>(pressed_.size()) && pressed_[static_cast<std::size_t>(vk)];
}

void GLWindow::setText(const std::string& text)
{
    if (window_)
        SDL_SetWindowTitle(window_, text.c_str());
}

void GLWindow::swapBuffers()
{
    if (window_)
        SDL_GL_SwapWindow(window_);
}

bool GLWindow::pollOneEvent()
{
    pressed_.fill(false);
    lastEvent_ = WindowEvent{};
    // Pump and take one event directly: SDL_PollEvent would now and then answer "none" at its
    // poll sentinel although events are waiting.
    SDL_PumpEvents();
    SDL_Event event;
    // X11 queues every mouse move and key repeat where Win32 merges them; taken one a frame they
    // would hold Escape back for seconds. Nothing reads the mouse position and `down` stays set
    // while a key is held, so they are passed over (their count is bounded by SDL's queue).
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (event.type == SDL_SYSWMEVENT) {
            // Each X key press comes just before the key-down SDL makes of it.
            const XEvent& x = event.syswm.msg->msg.x11.event;
            if (event.syswm.msg->subsystem == SDL_SYSWM_X11 && x.type == KeyPress && keyTimes_.size() < MaxKeyTimes)
                keyTimes_.push_back(x.xkey.time);
            continue;
        }
        std::optional<unsigned long> serverTime;
        if (event.type == SDL_KEYDOWN) {
            // Stamps from before this key's own (a press the input method kept) are passed over.
            while (!keyTimes_.empty() && !serverTime) {
                const auto hostNs = hostNsOfServerTime(keyTimes_.front());
                if (!hostNs || *hostNs + MaxSkewNs >= hostNsOf(event.common.timestamp))
                    serverTime = keyTimes_.front();
                keyTimes_.erase(keyTimes_.begin());
            }
        }
        if (isNoise(event))
            continue;
        WindowEvent translated = translate(event);
        if (serverTime)
            if (const auto hostNs = hostNsOfServerTime(*serverTime);
                hostNs && *hostNs <= translated.hostNs + 1'000'000 && translated.hostNs - *hostNs < MaxSkewNs)
                translated.hostNs = *hostNs;
        return handleEvent(translated);
    }
    // Like a posted quit message, the quit request is taken once the queue is empty.
    if (quitPosted_) {
        quitPosted_ = false;
        return false;
    }
    return true;
}

bool GLWindow::handleEvent(const WindowEvent& event)
{
    pressed_.fill(false);
    lastEvent_ = event;
    const auto key = static_cast<std::size_t>(event.key);
    const bool validKey = event.key > 0 && key < down_.size();
    switch (event.type) {
    case WindowEvent::Type::Quit:
        return false;
    case WindowEvent::Type::Close:
        quitPosted_ = true;
        break;
    case WindowEvent::Type::Resize:
        width_ = event.width;
        height_ = event.height;
        GLView::instance().resize(width_, height_);
        break;
    case WindowEvent::Type::KeyDown:
        if (validKey)
            pressed_[key] = down_[key] = true;
        break;
    case WindowEvent::Type::KeyUp:
        if (validKey)
            down_[key] = false;
        break;
    case WindowEvent::Type::MouseButton:
    case WindowEvent::Type::MouseMove:
    case WindowEvent::Type::Wheel:
    case WindowEvent::Type::Text:
        applyInput(event);
        break;
    case WindowEvent::Type::Minimise:
    case WindowEvent::Type::Other:
        break;
    }
    return true;
}

void GLWindow::applyInput(const WindowEvent& event)
{
    switch (event.type) {
    case WindowEvent::Type::MouseButton: {
        // SDL numbers left, middle, right from 1.
        constexpr PointerState::Button bySdl[] = {PointerState::Left, PointerState::Middle, PointerState::Right};
        if (event.button >= 1 && event.button <= 3) {
            const auto button = static_cast<std::size_t>(bySdl[event.button - 1]);
            pointer_.buttons[button] = event.buttonDown;
            clicked_[button] = clicked_[button] || event.buttonDown;
            if (event.buttonDown) {
                if (presses_[0] + presses_[1] + presses_[2] == 0) {
                    pressX_ = event.x;
                    pressY_ = event.y;
                }
                ++presses_[button];
            }
        }
        pointer_.x = event.x;
        pointer_.y = event.y;
        pointer_.inside = true;
        break;
    }
    case WindowEvent::Type::MouseMove:
        pointer_.x = event.x;
        pointer_.y = event.y;
        pointer_.inside = true;
        break;
    case WindowEvent::Type::Wheel:
        pointer_.wheel += event.wheel;
        break;
    case WindowEvent::Type::Text:
        text_ += event.text;
        break;
    default:
        break;
    }
}

void GLWindow::takeQueued(unsigned firstType, unsigned lastType)
{
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, firstType, lastType) == 1)
        applyInput(translate(event));
}

PointerState GLWindow::readPointer()
{
    takeQueued(SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL);
    if (window_) {
        // Motion is not queued, but SDL keeps the position it last saw.
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        pointer_.inside = SDL_GetMouseFocus() == window_;
        pointer_.x = static_cast<float>(x);
        pointer_.y = static_cast<float>(y);
    }
    PointerState state = pointer_;
    for (std::size_t i = 0; i < state.buttons.size(); ++i)
        state.buttons[i] = state.buttons[i] || clicked_[i];
    state.presses = presses_;
    state.pressX = pressX_;
    state.pressY = pressY_;
    clicked_.fill(false);
    presses_.fill(0);
    pointer_.wheel = 0.0f;
    return state;
}

std::string GLWindow::readText()
{
    takeQueued(SDL_TEXTINPUT, SDL_TEXTINPUT);
    return std::exchange(text_, {});
}

void GLWindow::setTextInput(bool on)
{
    if (on == textInput_)
        return;
    textInput_ = on;
    keyTimes_.clear(); // the input method may keep presses from here on
    if (!window_)
        return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void GLWindow::setCursorShown(bool shown)
{
    if (!window_ || !hidesCursor_)
        return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    cursorHidden_ = !shown;
}

void GLWindow::handleKey(int vk, bool isDown)
{
    WindowEvent event;
    event.type = isDown ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
    event.key = vk;
    handleEvent(event);
}

} // namespace democore
