// Drawing helpers: full-screen quads, render-target copies, colour and grain layers, camera axes.
#include "render/DrawHelpers.h"

#include "render/NoiseImages.h"

#include "core/Log.h"
#include "window/GLView.h"
#include "core/math/MathUtils.h"
#include "resources/FBOManager.h"
#include "resources/TextureManager.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>

namespace democore {

// Texture coordinates equal the vertex positions, so the caller needs a projection of 1 by 1 to
// fill the view.
void drawUnitQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}

namespace {

// Gives no texture coordinates: with texturing on, the whole quad would take its colour from a
// single point of the texture.
void plainQuad()
{
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}

} // namespace

bool isRenderTarget(const std::string& name)
{
    TextureManager& textures = TextureManager::instance();
    const auto image = textures.images().find(name);
    // The iterator is tested before the size check below reads through it.
    if (image == textures.images().end() || !textures.getTexture(name))
        return false;
    const FBOManager* fbo = textures.fboManager();
    if (!fbo || !fbo->initialised())
        return false;
    return FBOManager::isTargetSize(image->second.width, image->second.height);
}

void drawTextureFullscreen(const std::string& name)
{
    TextureManager& textures = TextureManager::instance();
    textures.bindTexture(name, GL_TEXTURE0);
    const GLView& view = GLView::instance();
    // The projection is set and restored even when the texture is missing, so the pair stays
    // balanced.
    view.setOrtho(1.0f, 1.0f);
    // Without the texture the quad would show whatever was bound before.
    if (textures.hasTexture(name))
        drawUnitQuad();
    view.restorePerspective();
}

void renderTextureToTarget(const std::string& source, const std::string& target)
{
    TextureManager& textures = TextureManager::instance();
    bool drawable = isRenderTarget(target);
    // Sampling a texture while drawing into it is undefined in GL, so this case is logged and
    // nothing is drawn.
    if (drawable && source == target) {
        Log::write("renderTextureToTarget - cannot read and write ", target, " in one pass");
        drawable = false;
    }
    textures.bindTextureFBO(target);
    // Without blending and with white as the colour, the source's texels are not mixed with the
    // target or tinted. Blending stays off on return.
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    // A failed bind leaves the previous framebuffer (often the window) bound: draw nothing there.
    if (drawable)
        drawTextureFullscreen(source);
    textures.unbindFBO();
}

void drawFullscreenColor(const demomath::Color4& color)
{
    const GLView& view = GLView::instance();
    // Depth writes are turned back on below, but the depth test stays off; a caller that needs it
    // must enable it again.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    view.setOrtho(1.0f, 1.0f);
    glLoadIdentity();
    TextureManager::instance().resetTextureUnits();
    color.setColor();
    plainQuad();
    glDepthMask(GL_TRUE);
    view.restorePerspective();
    // The modelview is reset, not saved, so a camera set before this call has to be set again.
    glLoadIdentity();
}

void drawFullscreenQuad(bool flipU, bool flipV, float offsetU, float offsetV)
{
    // Without flips v is 1 at y 0 and 0 at y 1, the reverse of drawUnitQuad. Offsets are added
    // after the flip: flipU with offsetU 0.25 runs u from 1.25 to 0.25, where the texture's wrap
    // mode decides what shows past 1.
    const float uL = flipU ? 1.0f : 0.0f;
    const float uR = 1.0f - uL;
    const float vB = flipV ? 0.0f : 1.0f;
    const float vT = 1.0f - vB;

    const GLView& view = GLView::instance();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    view.setOrtho(1.0f, 1.0f);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(uL + offsetU, vB + offsetV);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(uR + offsetU, vB + offsetV);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(uR + offsetU, vT + offsetV);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(uL + offsetU, vT + offsetV);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glDepthMask(GL_TRUE);
    view.restorePerspective();
    glLoadIdentity();
}

void drawNoiseOverlay(float minAlpha, float alpha)
{
    const float u = demomath::randFloat(1.0f);
    // minAlpha lifts the random part before alpha scales it: minAlpha 0.5, u 0.5 and alpha 0.8
    // give (0.5 + 0.25) * 0.8 = 0.6.
    glColor4f(1.0f, 1.0f, 1.0f, (minAlpha + u * (1.0f - minAlpha)) * alpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    TextureManager& textures = TextureManager::instance();
    const std::string noise = randomNoiseImage();
    textures.bindTexture(noise, GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    // The draws are part of the sequence even when the image is missing.
    const int c1 = demomath::rand();
    // Two statements fix the order of the draws; inside the call's argument list C++ would leave
    // it open. The first draw decides flipV, the second flipU.
    const int c2 = demomath::rand();
    if (textures.hasTexture(noise))
        drawFullscreenQuad(c2 % 2 == 0, c1 % 2 == 0, 0.0f, 0.0f);

    // Depth test and depth writes end up on and blending off, whatever the caller had set.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Leaves blending, depth and texture state to the caller, and keeps the modelview, which therefore
// also moves the quad.
void drawColorQuad(const demomath::Color4& color)
{
    const GLView& view = GLView::instance();
    view.setOrtho(1.0f, 1.0f);
    color.setColor();
    plainQuad();
    view.restorePerspective();
}

void addOverlayBox(std::vector<OverlayVertex>& quads, float left, float top, float right, float bottom,
                   const demomath::Color4& color)
{
    // The corners go round the edge, as GL_QUADS needs; a crossed order would draw a bow tie.
    quads.push_back({left, top, color});
    quads.push_back({right, top, color});
    quads.push_back({right, bottom, color});
    quads.push_back({left, bottom, color});
}

void drawOverlay(const std::vector<OverlayVertex>& quads, const std::vector<OverlayVertex>& lines)
{
    const GLView& view = GLView::instance();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    view.setOrthoWindow();
    glLoadIdentity();
    TextureManager::instance().resetTextureUnits();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    // With the depth test off, later draws cover earlier ones, so the lines land on top of the
    // boxes. GL ignores leftover vertices that do not fill a quad or a line.
    for (const auto& [mode, vertices] : {std::pair{GL_QUADS, &quads}, std::pair{GL_LINES, &lines}}) {
        glBegin(mode);
        for (const OverlayVertex& v : *vertices) {
            v.color.setColor();
            glVertex2f(v.x, v.y);
        }
        glEnd();
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    view.restorePerspective();
    glLoadIdentity();
}

void getBillboardAxes(demomath::Vector3& right, demomath::Vector3& up, demomath::Vector3& back)
{
    GLfloat m[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // GL stores matrices by column, so elements 0, 4 and 8 form the first row. The rows of a pure
    // rotation are the camera's axes in world space; a scale in the modelview would change their
    // length.
    right = demomath::Vector3(m[0], m[4], m[8]);
    up = demomath::Vector3(m[1], m[5], m[9]);
    back = demomath::Vector3(m[2], m[6], m[10]);
}

void lookAt(const demomath::Vector3& eye, const demomath::Vector3& target, const demomath::Vector3& up)
{
    // gluLookAt multiplies onto the current matrix, so the old one is cleared first. Modelview
    // must be the current mode, and up must not be parallel to the line from eye to target.
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}

} // namespace democore
