// BenchDemoData: the demo's data set as the benchmarks that draw need it. A hidden 1280 x 720
// window with a GL 2.1 context when there is a display, the script, the images as textures, the
// debug font and the shaders, read through a scratch folder that links the source tree's data/
// (the engine reads data/ relative to the working folder). The log goes to memory. Made once.
#pragma once

#include "core/DataPaths.h"
#include "core/Log.h"
#include "app/DemoLoads.h"
#include "resources/FontManager.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "window/GLView.h"

#include <GL/glew.h>
#include <SDL.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

class BenchDemoData {
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    static BenchDemoData& get()
    {
        static BenchDemoData data;
        return data;
    }

    bool hasGL() const { return gl_; }
    // Log lines pile up in memory; benchmarks that log every step empty it now and then.
    void clearLog() { sink_.str(""); }

    ~BenchDemoData()
    {
        democore::Log::redirect(nullptr);
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BenchDemoData(const BenchDemoData&) = delete;
    BenchDemoData& operator=(const BenchDemoData&) = delete;

private:
    BenchDemoData()
    {
        namespace fs = std::filesystem;
        using namespace democore;
        Log::redirect(&sink_);
        folder_ = fs::temp_directory_path() / ("sorrelvane_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
        std::error_code ec;
        fs::create_directory_symlink(fs::path(SOURCE_ROOT) / "data", "data", ec);

        loadScript(DataPaths::Script);
        gl_ = openWindow();
        TextureManager& textures = TextureManager::instance();
        if (gl_) {
            textures.startUp();
            textures.loadImages();
        }
        // The font's text widths need no GL.
        FontManager::instance().addFont("debugfont", std::string(DataPaths::Fonts) + "testi.fnt", "testi_0.png");
        if (gl_) {
            textures.uploadTextures();
            ShaderManager::instance().loadShaders();
        }
    }

    bool openWindow()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        window_ = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_)
            return false;
        SDL_GL_MakeCurrent(window_, context_);
        glewExperimental = GL_TRUE;
        glewInit();
        democore::GLView::instance().init(Width, Height);
        return true;
    }

    std::ostringstream sink_;
    std::filesystem::path folder_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gl_ = false;
};
