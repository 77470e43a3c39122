// The render tests' fixture: a GL context of the given size (the test skips without one) and the
// texture and shader stores started empty and emptied again afterwards. A test adds its images
// in addImages (uploaded right after) and loads shaders or sets the GL state it starts from in
// prepare; both run with the log quiet.
#pragma once

#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

template <int Width, int Height>
class GLRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ctx.valid())
            GTEST_SKIP() << "no OpenGL context (run under xvfb-run)";
        LogCapture quiet;
        textures.clear();
        shaders.releaseAll();
        textures.startUp();
        addImages();
        textures.uploadTextures();
        prepare();
    }
    void TearDown() override
    {
        if (!ctx.valid())
            return;
        shaders.releaseAll();
        textures.clear();
    }

    virtual void addImages() {}
    virtual void prepare() {}

    GLTestContext ctx{Width, Height};
    democore::TextureManager& textures = democore::TextureManager::instance();
    democore::ShaderManager& shaders = democore::ShaderManager::instance();
};
