/*
 * Holds the process-wide view size and perspective and loads them into the fixed-function GL
 * matrices. The methods need a current GL context. Each projection method replaces the projection,
 * then leaves the modelview matrix selected and reset to identity, so a transform set before the
 * call is lost. A 2D pass sets an orthographic projection and must restore the perspective
 * afterwards.
 */
#include "window/GLView.h"

#include "core/Log.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>

namespace democore {

GLView& GLView::instance()
{
    static GLView view;
    return view;
}

void GLView::resize(int width, int height)
{
    width_ = width;
    // At least 1, because aspectRatio divides by it when the perspective is built below.
    height_ = std::max(height, 1);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov_, aspectRatio(), near_, far_);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool GLView::init(int width, int height)
{
    resize(width, height);
    width_ = width;
    height_ = height == 0 ? 1 : height;
    glViewport(0, 0, width, height);
    applyPerspective();
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes too, so a later pass over the same geometry still draws.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glDisable(GL_NORMALIZE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    return true;
}

void GLView::applyPerspective() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov_, aspectRatio(), near_, far_);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLView::setOrtho(float width, float height) const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLView::setOrthoWindow() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view follows every resize of the window, so its size is the client size.
    glOrtho(0.0, width_, height_, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLView::checkError(const char* label)
{
    // One glGetError call takes and clears a single flag, so further pending errors wait for the
    // next call. No error, or a code not listed here, returns without logging.
    const char* text = nullptr;
    switch (glGetError()) {
    case GL_INVALID_ENUM: text = " : GL_INVALID_ENUM"; break;
    case GL_INVALID_VALUE: text = " : GL_INVALID_VALUE"; break;
    case GL_INVALID_OPERATION: text = " : GL_INVALID_OPERATION"; break;
    case GL_STACK_OVERFLOW: text = " : GL_STACK_OVERFLOW"; break;
    case GL_STACK_UNDERFLOW: text = " : GL_STACK_UNDERFLOW"; break;
    case GL_OUT_OF_MEMORY: text = " : GL_OUT_OF_MEMORY"; break;
    default: return;
    }
    Log::write("OpenGL error! ", label, text);
}

} // namespace democore
