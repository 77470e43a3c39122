#include "developer/Gui.h"

#include "core/Log.h"
#include "core/VirtualKeys.h"
#include "window/DrawingScale.h"

#include <GL/glew.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace democore {

namespace {

// ImGui 1.86 reads keys from KeysDown[] at the indices KeyMap names: ours are the virtual-key
// codes the window keeps.
void mapKeys(ImGuiIO& io)
{
    io.KeyMap[ImGuiKey_Tab] = 0x09;
    io.KeyMap[ImGuiKey_LeftArrow] = vk::Left;
    io.KeyMap[ImGuiKey_RightArrow] = vk::Right;
    io.KeyMap[ImGuiKey_UpArrow] = 0x26;
    io.KeyMap[ImGuiKey_DownArrow] = 0x28;
    io.KeyMap[ImGuiKey_PageUp] = 0x21;
    io.KeyMap[ImGuiKey_PageDown] = 0x22;
    io.KeyMap[ImGuiKey_Home] = 0x24;
    io.KeyMap[ImGuiKey_End] = 0x23;
    io.KeyMap[ImGuiKey_Insert] = 0x2D;
    io.KeyMap[ImGuiKey_Delete] = 0x2E;
    io.KeyMap[ImGuiKey_Backspace] = 0x08;
    io.KeyMap[ImGuiKey_Space] = vk::Space;
    io.KeyMap[ImGuiKey_Enter] = vk::Enter;
    io.KeyMap[ImGuiKey_Escape] = vk::Escape;
    io.KeyMap[ImGuiKey_KeyPadEnter] = vk::Enter; // the window gives both Enters one code
    io.KeyMap[ImGuiKey_A] = 'A';
    io.KeyMap[ImGuiKey_C] = 'C';
    io.KeyMap[ImGuiKey_V] = 'V';
    io.KeyMap[ImGuiKey_X] = 'X';
    io.KeyMap[ImGuiKey_Y] = 'Y';
    io.KeyMap[ImGuiKey_Z] = 'Z';
}

constexpr int Ctrl = 0x11;
constexpr int Alt = 0x12;
constexpr int KeyCount = 256;

} // namespace

// The context and, when drawing, the renderer on it; both go with the Gui.
struct Gui::Context {
    ImGuiContext* imgui = nullptr;
    bool renderer = false;

    explicit Context(bool draw)
    {
        imgui = ImGui::CreateContext();
        ImGui::SetCurrentContext(imgui);
        ImGuiIO& io = ImGui::GetIO();
        // Nothing of the panel is written beside the demo.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        // A press that misses a widget over the running picture must not carry the panel away.
        io.ConfigWindowsMoveFromTitleBarOnly = true;
        io.BackendPlatformName = "sorrelvane";
        mapKeys(io);
        if (draw)
            renderer = ImGui_ImplOpenGL2_Init();
    }
    ~Context()
    {
        ImGui::SetCurrentContext(imgui);
        if (renderer)
            ImGui_ImplOpenGL2_Shutdown();
        ImGui::DestroyContext(imgui);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

Gui::Gui() : Gui(Options{}) {}

Gui::Gui(Options options) : options_(std::move(options)), context_(std::make_unique<Context>(options_.draw)) {}

Gui::~Gui() = default;

void Gui::rebuildFont(float pixels, float unit)
{
    ImGuiIO& io = ImGui::GetIO();
    if (context_->renderer)
        ImGui_ImplOpenGL2_DestroyFontsTexture();
    io.Fonts->Clear();
    std::error_code missing;
    usesFontFile_ = !options_.fontFile.empty() && std::filesystem::is_regular_file(options_.fontFile, missing);
    ImFontConfig config;
    config.SizePixels = pixels;
    // Glyphs start on whole pixels: the text is drawn at the size it was rasterised for.
    config.PixelSnapH = true;
    config.OversampleH = 2;
    config.OversampleV = 1;
    if (!usesFontFile_ || !io.Fonts->AddFontFromFileTTF(options_.fontFile.c_str(), pixels, &config)) {
        if (!fontLogged_)
            Log::write("developer panel: no font file ", options_.fontFile, ", using the built-in one");
        fontLogged_ = true;
        usesFontFile_ = false;
        io.Fonts->AddFontDefault(&config);
    }
    io.Fonts->Build();
    if (!context_->renderer) {
        // Without a renderer the atlas still needs a texture name, any non-zero one.
        unsigned char* pixelsOut = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixelsOut, &w, &h);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(1)));
    }

    // Every size of the style follows the font.
    ImGuiStyle style;
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 4.0f;
    style.FrameRounding = 2.0f;
    style.WindowBorderSize = 1.0f;
    style.Colors[ImGuiCol_WindowBg].w = 0.92f;
    style.ScaleAllSizes(unit);
    ImGui::GetStyle() = style;
    fontPixels_ = pixels;
}

void Gui::beginFrame(const Input& input)
{
    ImGui::SetCurrentContext(context_->imgui);
    ImGuiIO& io = ImGui::GetIO();
    const int height = std::max(input.height, 1);
    const float unit = DrawingScale::unitFor(height);
    const float pixels = std::round(FontPixels * unit);
    if (pixels != fontPixels_)
        rebuildFont(pixels, unit);

    io.DisplaySize = ImVec2(static_cast<float>(std::max(input.width, 1)), static_cast<float>(height));
    io.DeltaTime = static_cast<float>(std::max(input.seconds, 1e-4));

    const PointerState& pointer = input.pointer;
    io.MousePos = pointer.inside ? ImVec2(pointer.x, pointer.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[ImGuiMouseButton_Left] = pointer.buttons[PointerState::Left];
    io.MouseDown[ImGuiMouseButton_Right] = pointer.buttons[PointerState::Right];
    io.MouseDown[ImGuiMouseButton_Middle] = pointer.buttons[PointerState::Middle];
    io.MouseWheel = pointer.wheel;

    for (int key = 0; key < KeyCount; ++key)
        io.KeysDown[key] = key > 0 && input.keyDown && input.keyDown(key);
    io.KeyCtrl = io.KeysDown[Ctrl];
    io.KeyShift = io.KeysDown[vk::Shift];
    io.KeyAlt = io.KeysDown[Alt];
    io.KeySuper = false;
    if (!input.text.empty())
        io.AddInputCharactersUTF8(input.text.c_str());

    if (context_->renderer)
        ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
    ++frames_;
}

void Gui::endFrame()
{
    if (!inFrame_)
        return;
    inFrame_ = false;
    ImGui::SetCurrentContext(context_->imgui);
    // An item made active in this frame (a click into a text field) holds the keyboard from the
    // next frame on, before ImGui's own flag says so.
    const bool active = ImGui::IsAnyItemActive();
    const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
    ImGui::Render();
    const ImGuiIO& io = ImGui::GetIO();
    wantsKeyboard_ = io.WantCaptureKeyboard || active;
    wantsMouse_ = io.WantCaptureMouse || hovered || active;
    ImDrawData* data = ImGui::GetDrawData();
    vertices_ = data ? data->TotalVtxCount : 0;
    windows_ = io.MetricsRenderWindows;
    if (!context_->renderer || !data || data->CmdListsCount == 0)
        return;
    // The renderer is fixed-function and binds its texture on the active unit, into the window.
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    ImGui_ImplOpenGL2_RenderDrawData(data);
}

} // namespace democore
