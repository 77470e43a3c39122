// A hidden SDL window with an OpenGL 2.1 compatibility context for tests that need real GL
// (Mesa llvmpipe under Xvfb). Tests skip when no display is available.
#pragma once

#include "window/GLView.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

class GLTestContext {
public:
    explicit GLTestContext(int width = 256, int height = 256)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        window = SDL_CreateWindow("gl test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return;
        context = SDL_GL_CreateContext(window);
        if (!context)
            return;
        SDL_GL_MakeCurrent(window, context);
        glewExperimental = GL_TRUE;
        glewInit();
        while (glGetError() != GL_NO_ERROR) {
        }
        democore::GLView::instance().init(width, height);
        ok = true;
    }
    ~GLTestContext()
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool valid() const { return ok; }
    void swap() { SDL_GL_SwapWindow(window); }

    // Texture names alive in the context, counted over the low names a test's objects get.
    static int liveTextures()
    {
        int live = 0;
        for (GLuint name = 1; name < 4096; ++name)
            live += glIsTexture(name) ? 1 : 0;
        return live;
    }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ok = false;
};

// Use at the top of a GL test body: skips cleanly when there is no display.
#define REQUIRE_GL(ctx)                                                         \
    if (!(ctx).valid())                                                         \
    GTEST_SKIP() << "no OpenGL context (run under xvfb-run)"
