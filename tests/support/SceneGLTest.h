// The scene tests' fixture: a GL context of the given size (the test skips without one) with the
// demo's data set at data/ in the working folder, as the demo finds it, and the stores a scene
// fills emptied again afterwards.
#pragma once

#include "resources/FontManager.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "script/Params.h"
#include "support/GLTestContext.h"
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

template <int Width, int Height>
class SceneGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ctx.valid())
            GTEST_SKIP() << "no OpenGL context (run under xvfb-run)";
        // The scene reads its data by relative path, as the demo does from its own folder.
        namespace fs = std::filesystem;
        std::error_code error;
        if (!fs::exists("data"))
            fs::create_directory_symlink(fs::path(SOURCE_ROOT) / "data", "data", error);
    }
    void TearDown() override
    {
        if (!ctx.valid())
            return;
        democore::ShaderManager::instance().releaseAll();
        democore::TextureManager::instance().clear();
        democore::FontManager::instance().clear();
        democore::SyncManager::instance().clear();
        democore::SyncManager::instance().clock().set(0);
        democore::Params::instance().reset();
    }

    GLTestContext ctx{Width, Height};
};
