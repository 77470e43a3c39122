// CubeMapRenderer: creating the cube map and capturing its six faces from the framebuffer.
#include "render/CubeMapRenderer.h"

#include "window/GLView.h"
#include "resources/TextureManager.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <vector>

namespace democore {

// Copying is deleted, so one object owns the texture name. Deleting it needs a current GL context,
// so the object has to go before the context does.
CubeMapRenderer::~CubeMapRenderer()
{
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
}

void CubeMapRenderer::create(int size)
{
    // A size of zero or less leaves an existing map and its flags untouched.
    if (size <= 0)
        return;
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
    // Four bytes per texel, shared by all six uploads: size 256 gives 262144 bytes. The factors
    // are widened first so that the product is not computed in int.
    const std::vector<unsigned char> black(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u, 0);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, 3, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, black.data());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Generation modes belong to the active texture unit, not to the texture, and have no effect
    // until the caller enables generation for S, T and R.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    created_ = true;
    // A caller that wants the 2D copies must call setCopyFaces after create.
    copyFaces_ = false;
}

void CubeMapRenderer::bind() const
{
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
}

// Pushes one entry on each matrix stack, so each call needs its endCapture. Modelview is left as
// the current mode, which setupFace relies on for its glLoadIdentity.
void CubeMapRenderer::beginCapture()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glViewport(0, 0, size_, size_);
    glLoadIdentity();
    // Six square views of 90 degrees meet edge to edge and cover every direction.
    gluPerspective(90.0, 1.0, 1.0, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    bind();
}

void CubeMapRenderer::setupFace(int face) const
{
    struct Turn {
        float angle, x, y, z;
    };
    // Each face's rotation, then a second one (angle 0 when there is none).
    static const Turn turns[6][2] = {
        {{-90.0f, 0, 1, 0}, {180.0f, 0, 0, 1}},
        {{90.0f, 0, 1, 0}, {180.0f, 0, 0, 1}},
        {{-90.0f, 1, 0, 0}, {0.0f, 0, 0, 1}},
        {{90.0f, 1, 0, 0}, {0.0f, 0, 0, 1}},
        {{180.0f, 1, 0, 0}, {0.0f, 0, 0, 1}},
        {{180.0f, 0, 0, 1}, {0.0f, 0, 0, 1}},
    };
    if (face < 0 || face > 5)
        return;
    glClear(GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // glRotatef multiplies from the right, so the second turn reaches the vertices first. Face 0:
    // (1, 0, 0) becomes (-1, 0, 0) by the half turn about Z, then (0, 0, -1) by the -90 about Y,
    // straight ahead of the camera.
    for (const Turn& turn : turns[face])
        if (turn.angle != 0.0f)
            glRotatef(turn.angle, turn.x, turn.y, turn.z);
}

void CubeMapRenderer::captureFace(int face) const
{
    if (face < 0 || face > 5 || !created_)
        return;
    // Drawing the scene may have bound another cube map since beginCapture.
    bind();
    glCopyTexSubImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, 0, 0, 0, 0, size_, size_);
    if (!copyFaces_)
        return;
    const Texture* texture = TextureManager::instance().getTexture(faceNames_[static_cast<std::size_t>(face)]);
    if (!texture)
        return;
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, size_, size_, 0);
}

void CubeMapRenderer::endCapture()
{
    const GLView& view = GLView::instance();
    glViewport(0, 0, view.width(), view.height());
    // glClear ignores the viewport and wipes the whole framebuffer, so the faces must be captured
    // before this.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CubeMapRenderer::setFaceTextures(const std::array<std::string, 6>& names)
{
    faceNames_ = names;
}

} // namespace democore
