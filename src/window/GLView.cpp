#include "window/GLView.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>

namespace democore {

void GLView::resize(int width, int height)
{
    width_ = width;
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

} // namespace democore
