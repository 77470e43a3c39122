// GLWindow: the demo's one window and its OpenGL context (SDL2), created with the setup dialog's
// choices, and the key state the developer controls read. Keys are kept by Win32 virtual-key
// code; `pressed` marks a key-down of the current event cycle, `down` the keys held. Developer
// mode's panel also reads the pointer and typed text once a frame, apart from the one message.
#pragma once

#include "window/PointerState.h"
#include "window/WindowEvent.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace democore {

class GLWindow {
public:
    // Shows a start-up failure; the default opens a warning box.
    using MessageHandler = std::function<void(const std::string& caption, const std::string& text)>;
    // Answers whether a multisampled format with this many samples can be had.
    using SampleProbe = std::function<bool(int samples)>;

    GLWindow();
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Opens the window with a double-buffered GL 2.1 compatibility context (colourBits colour,
    // 16 depth, 8 alpha, no stencil), multisampled with `samples`, else 2, else none. Full screen
    // switches to the mode of exactly this size and refresh rate; windowed is fixed-size with
    // caption and close. A failure shows its message captioned "Error" and answers false.
    bool createWindow(int width, int height, int colourBits, bool fullscreen, bool alwaysOnTop, int samples,
                      int frequency);
    // Closes context and window, restores the desktop mode and the cursor.
    bool kill();

    bool keyDown(int vk) const;
    bool keyPressed(int vk) const;
    int width() const { return width_; }
    int height() const { return height_; }
    void setText(const std::string& text);
    void swapBuffers();

    // Takes at most one pending event and handles it, passing over mouse motion and key repeats.
    // The key-press cycle ends here even when no event is pending. False when the quit request
    // was taken (a window close posts it).
    bool pollOneEvent();
    // The window procedure: every event first clears `pressed`. False for the quit request.
    bool handleEvent(const WindowEvent& event);
    // Shorthand for a key event through handleEvent.
    void handleKey(int vk, bool isDown);
    // The message the last poll handled, with its time (type Other when there was none).
    const WindowEvent& lastEvent() const { return lastEvent_; }

    // Once a frame, apart from pollOneEvent: takes the queued button and wheel events (and no
    // other) and answers the pointer with the wheel turned and the buttons pressed since the
    // last read. Those events then never take the frame's one message.
    PointerState readPointer();
    // The characters typed since the last read (UTF-8), taken from the queue the same way.
    std::string readText();
    // Typed text is only reported while on (a text field has the keyboard); off at start.
    void setTextInput(bool on);
    // Full screen hides the cursor; shown, it stays visible until asked to hide again.
    void setCursorShown(bool shown);

    // The Win32 virtual-key code of an SDL key code; 0 for keys the demo has no code for.
    static int virtualKey(int sdlKeycode);
    // The multisampling rule: requested if the probe allows it, else 2, else 0 (none).
    static int chooseSamples(int requested, const SampleProbe& probe);

    bool isFullscreen() const { return fullscreen_; }
    bool isAlwaysOnTop() const { return alwaysOnTop_; }
    int colourBits() const { return colourBits_; }
    int depthBits() const { return depthBits_; }
    int samples() const { return samples_; }
    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }

    // Seams for tests: where failure messages go, and which sample counts are available.
    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
    void setSampleProbe(SampleProbe probe) { sampleProbe_ = std::move(probe); }

private:
    bool fail(int code);
    void setGLAttributes(int samples) const;
    bool probeSamples(int samples) const;
    void checkFullscreenMode();
    // What the pointer and text events change; no message cycle of their own.
    void applyInput(const WindowEvent& event);
    void takeQueued(unsigned firstType, unsigned lastType);

    PointerState pointer_; // last position, held buttons, wheel since the last read
    std::array<bool, PointerState::ButtonCount> clicked_{}; // pressed since the last read
    std::array<int, PointerState::ButtonCount> presses_{};
    float pressX_ = 0.0f;
    float pressY_ = 0.0f;
    std::string text_; // typed since the last read
    // The X server's stamps of key presses not yet taken as key-downs.
    static constexpr std::size_t MaxKeyTimes = 64;
    std::vector<unsigned long> keyTimes_;
    WindowEvent lastEvent_;
    int colourBits_ = 32;
    int depthBits_ = 16;
    int stencilBits_ = 8; // kept, but the format asks for no stencil
    int width_ = 640;
    int height_ = 480;
    bool fullscreen_ = false;
    std::string className_ = "DemoGL";
    bool alwaysOnTop_ = false;
    std::array<bool, 256> pressed_{};
    std::array<bool, 256> down_{};
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;

    int samples_ = 0;
    bool videoStarted_ = false;
    bool cursorHidden_ = false;
    bool hidesCursor_ = false; // asked for full screen, which hides the cursor
    bool textInput_ = false;
    bool quitPosted_ = false;
    MessageHandler messageHandler_;
    SampleProbe sampleProbe_;
};

} // namespace democore
