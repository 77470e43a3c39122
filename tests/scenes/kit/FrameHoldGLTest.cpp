// The frame hold on a real GL context: between renewals the kept picture comes back pixel for
// pixel over whatever the window holds; a new slot, a reload or a resized window draws anew; and
// showing or keeping leaves the bound texture, the program and the matrices as they were (the
// texture manager keeps its own idea of what is bound, so a leak would change the next frame).
#include "resources/ShaderManager.h"
#include "scenes/kit/FrameHold.h"
#include "support/LogCapture.h"
#include "support/GLTestContext.h"
#include "window/GLView.h"

#include <gtest/gtest.h>

#include <array>

using democore::FrameHold;
using democore::GLView;
using democore::ShaderManager;

namespace {

constexpr int Side = 64;

std::array<unsigned char, 3> pixel(int x, int y)
{
    std::array<unsigned char, 3> rgb{};
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

void clearTo(float r, float g, float b)
{
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A picture with a left and a right half, so a flipped or shifted copy shows.
void drawHalves()
{
    clearTo(1.0f, 0.0f, 0.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(Side / 2, 0, Side / 2, Side);
    clearTo(0.0f, 0.0f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
}

struct BoundState {
    GLint texture = 0;
    GLint unit = 0;
    GLint program = 0;
    GLfloat modelview[16] = {};
    bool operator==(const BoundState& other) const
    {
        for (int i = 0; i < 16; ++i)
            if (modelview[i] != other.modelview[i])
                return false;
        return texture == other.texture && unit == other.unit && program == other.program;
    }
};

BoundState bound()
{
    BoundState state;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &state.unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.texture);
    glGetIntegerv(GL_CURRENT_PROGRAM, &state.program);
    glGetFloatv(GL_MODELVIEW_MATRIX, state.modelview);
    return state;
}

TEST(FrameHoldGL, ShowsTheKeptPictureUntilTheNextSlot)
{
    GLTestContext ctx(Side, Side);
    REQUIRE_GL(ctx);
    FrameHold hold;
    ASSERT_FALSE(hold.showHeld(1000)); // nothing kept yet: the scene draws
    drawHalves();
    hold.keep();

    // Something of the scene's own left bound, as a scene leaves its state.
    GLuint other = 0;
    glGenTextures(1, &other);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, other);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, 0.5f, 0.0f);
    const BoundState before = bound();

    clearTo(0.0f, 1.0f, 0.0f);
    // 1010 ms lies in the slot of 1000 ms: the kept picture over the green.
    ASSERT_TRUE(hold.showHeld(1010));
    EXPECT_EQ(pixel(4, Side / 2), (std::array<unsigned char, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(Side - 4, Side / 2), (std::array<unsigned char, 3>{0, 0, 255}));
    EXPECT_TRUE(bound() == before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The next slot, a jump back, or a reset all draw anew.
    EXPECT_FALSE(hold.showHeld(1034));
    hold.keep();
    EXPECT_TRUE(bound() == before);
    EXPECT_FALSE(hold.showHeld(0));
    hold.keep();
    hold.reset();
    EXPECT_FALSE(hold.showHeld(0));
    hold.keep();
    EXPECT_TRUE(hold.showHeld(0));

    // A reload, here of no shaders at all, makes the kept picture stale even while time stands.
    {
        LogCapture quiet;
        ShaderManager::instance().loadShaders("no-such-folder/");
    }
    EXPECT_FALSE(hold.showHeld(0));
    hold.keep();
    EXPECT_TRUE(hold.showHeld(0));

    // A resized window needs a picture of its size.
    GLView::instance().resize(Side / 2, Side / 2);
    EXPECT_FALSE(hold.showHeld(0));
    GLView::instance().resize(Side, Side);
    glDeleteTextures(1, &other);
}

} // namespace
