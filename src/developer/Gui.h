// Gui: developer mode's Dear ImGui, owned here with its context. Each frame it takes its input
// from the window as the loop sees it (the keys held, the pointer and the text typed since the
// last frame), not from SDL: the loop handles one window message a frame, where ImGui's own
// SDL backend wants to see every event. It draws with ImGui's OpenGL 2 renderer over the
// finished picture, or not at all for tests and benchmarks that only need the frame built. Its
// font is rasterised for the window's height (the demo's drawing scale), anew when that changes,
// so text stays crisp at every size. ImGui itself stays inside developer/'s sources.
#pragma once

#include "window/PointerState.h"

#include <functional>
#include <memory>
#include <string>

namespace democore {

class Gui {
public:
    // The UI font: DejaVu Sans where it is installed, else ImGui's built-in one.
    static constexpr const char* DefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Its pixel size on a window of the tuned height; others scale it by their height.
    static constexpr float FontPixels = 15.0f;

    struct Options {
        bool draw = true; // false: frames are built, nothing is drawn and no GL is touched
        std::string fontFile = DefaultFontFile;
    };

    // One frame's input.
    struct Input {
        int width = 0; // window pixels
        int height = 0;
        double seconds = 1.0 / 60.0; // since the last frame
        PointerState pointer;
        std::string text; // typed since the last frame, UTF-8
        std::function<bool(int vk)> keyDown; // held keys by virtual-key code
    };

    Gui();
    explicit Gui(Options options);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // Between these two the panels build their windows with ImGui.
    void beginFrame(const Input& input);
    // Builds the frame's draw lists and draws them; what the frame leaves taken is read after.
    void endFrame();

    // The panel holds the keyboard (a text field or a drag is active) or the mouse (over a
    // panel, or a click on one not yet released), as the last frame left it.
    bool wantsKeyboard() const { return wantsKeyboard_; }
    bool wantsMouse() const { return wantsMouse_; }

    // Frames built so far.
    int frameCount() const { return frames_; }
    // What the last frame built: vertices and windows shown.
    int vertexCount() const { return vertices_; }
    int windowCount() const { return windows_; }
    // The font size the atlas was last built for, in window pixels.
    float fontPixels() const { return fontPixels_; }
    bool usesFontFile() const { return usesFontFile_; }

private:
    struct Context;
    void rebuildFont(float pixels, float unit);

    Options options_;
    std::unique_ptr<Context> context_;
    bool wantsKeyboard_ = false;
    bool wantsMouse_ = false;
    int frames_ = 0;
    int vertices_ = 0;
    int windows_ = 0;
    float fontPixels_ = 0.0f;
    bool usesFontFile_ = false;
    bool fontLogged_ = false;
    bool inFrame_ = false;
};

} // namespace democore
