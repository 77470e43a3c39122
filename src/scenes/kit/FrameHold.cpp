#include "scenes/kit/FrameHold.h"

#include "render/DrawHelpers.h"
#include "resources/ShaderManager.h"
#include "resources/TextureSampling.h"
#include "window/GLView.h"

#include <GL/glew.h>

namespace democore {

namespace {

// The units the texture manager hands out.
constexpr GLenum HeldUnits = 8;

// Everything a hold could touch, put back afterwards: the texture managers keep their own idea
// of what is bound, and the next drawn frame must start from the state a 30 fps run leaves.
class SavedState {
public:
    SavedState()
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    }
    ~SavedState()
    {
        glUseProgram(static_cast<GLuint>(program_));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glActiveTexture(static_cast<GLenum>(unit_));
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    GLint unit_ = GL_TEXTURE0;
    GLint texture_ = 0;
    GLint program_ = 0;
};

bool windowBound()
{
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer == 0;
}

} // namespace

FrameHold::~FrameHold()
{
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
}

void FrameHold::reset()
{
    renewal_.reset();
    kept_ = false;
}

bool FrameHold::showHeld(int nowMs)
{
    const bool renew = renewal_.renew(nowMs);
    const GLView& view = GLView::instance();
    // A resized window needs a new picture; so does a frame drawn into a target.
    if (renew || !kept_ || view.width() != width_ || view.height() != height_ ||
        ShaderManager::instance().loads() != loads_ || !windowBound())
        return false;
    drawHeld();
    return true;
}

void FrameHold::keep()
{
    const GLView& view = GLView::instance();
    kept_ = false;
    if (view.width() <= 0 || view.height() <= 0 || !windowBound())
        return;
    const SavedState saved;
    glActiveTexture(GL_TEXTURE0);
    if (texture_ == 0 || view.width() != width_ || view.height() != height_) {
        if (texture_ == 0)
            glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, view.width(), view.height(), 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        // Shown pixel for pixel: nothing to filter.
        setClampedSampling(GL_NEAREST);
        width_ = view.width();
        height_ = view.height();
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, height_);
    loads_ = ShaderManager::instance().loads();
    kept_ = true;
}

void FrameHold::drawHeld() const
{
    const SavedState saved;
    glUseProgram(0);
    glViewport(0, 0, width_, height_);
    // The saved state puts the perspective back, so no restore after the quad.
    GLView::instance().setOrtho(1.0f, 1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The picture alone: no other unit may tint it.
    for (GLenum unit = GL_TEXTURE1; unit < GL_TEXTURE0 + HeldUnits; ++unit) {
        glActiveTexture(unit);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawUnitQuad();
}

} // namespace democore
