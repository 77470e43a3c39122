// FeedbackEffect: capture, the feedback pass through a scratch target, and the caustics flow.
#include "render/FeedbackEffect.h"

#include "render/NoiseImages.h"

#include "window/GLView.h"
#include "render/DrawHelpers.h"
#include "core/math/MathUtils.h"
#include "resources/FBOManager.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "resources/TextureSampling.h"

#include <GL/glew.h>

#include <cstdio>

namespace democore {

namespace {

constexpr const char* flowTarget = "feedbackflow";
constexpr const char* defaultFlow = "flowtest.png";

} // namespace

FeedbackEffect::FeedbackEffect()
{
    // Scenes create the effect in their init, when the default target is already uploaded.
    prepareScratch();
}

FeedbackEffect::~FeedbackEffect()
{
    releaseScratch();
}

std::string FeedbackEffect::causticsImageName(int frame)
{
    char name[24];
    std::snprintf(name, sizeof(name), "cau_%03d.jpg", frame);
    return name;
}

void FeedbackEffect::setTargetName(const std::string& name)
{
    targetName_ = name;
    // A scratch target of the same size serves any target; one that cannot be drawn into needs none.
    if (!prepareScratch())
        releaseScratch();
}

void FeedbackEffect::releaseScratch()
{
    if (scratchTexture_ != 0) {
        glDeleteTextures(1, &scratchTexture_);
        scratchTexture_ = 0;
        scratchSize_ = 0;
    }
}

bool FeedbackEffect::prepareScratch()
{
    if (!isRenderTarget(targetName_))
        return false;
    const int size = TextureManager::instance().images().at(targetName_).width;
    if (scratchTexture_ != 0 && scratchSize_ == size)
        return true;

    // Made once per target (at init); a target whose size changed gets a new one here.
    releaseScratch();
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &scratchTexture_);
    glBindTexture(GL_TEXTURE_2D, scratchTexture_);
    setClampedSampling(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    scratchSize_ = size;
    return true;
}

void FeedbackEffect::beginCapture()
{
    TextureManager::instance().bindTextureFBO(targetName_);
}

void FeedbackEffect::endCapture()
{
    TextureManager::instance().unbindFBO();
}

void FeedbackEffect::apply(float time)
{
    Shader* shader = ShaderManager::instance().getShader("feedback");
    TextureManager& textures = TextureManager::instance();
    textures.bindTexture(targetName_, GL_TEXTURE0);
    textures.bindTexture(targetName_, GL_TEXTURE1);
    textures.bindTexture(feedTexture_, GL_TEXTURE2);
    textures.bindTexture(randomNoiseImage(), GL_TEXTURE3);

    if (shader) {
        shader->bind();
        shader->setUniform1i("sourcetexture", 0);
        shader->setUniform1i("destinationtexture", 1);
        shader->setUniform1i("feedtexture", 2);
        shader->setUniform1i("randomtexture", 3);
        shader->setUniform1f("effecttime", timeModifier * time);
        shader->setUniform1f("effectspeed", effectSpeed);
        shader->setUniform1f("feedpower", feedPower);
        shader->setUniform1f("noisepower", noisePower);
        shader->setUniform1f("vorticity", vorticity);
    }

    glDisable(GL_DEPTH_TEST);
    // Without its program the pass would multiply all four bound textures by fixed function:
    // the target keeps its content instead.
    if (shader)
        runPass();
    glEnable(GL_DEPTH_TEST);
    textures.resetTextureUnits();
}

// The target's own texture over the whole target, as renderTextureToTarget would draw it, but
// into the scratch target: reading and writing one texture in a pass is undefined in GL. The
// result is then copied back, so the target holds exactly the new content made from the old.
void FeedbackEffect::runPass()
{
    TextureManager& textures = TextureManager::instance();
    if (!prepareScratch()) {
        textures.bindTextureFBO(targetName_); // logs why the target cannot be drawn into
        glDisable(GL_BLEND);
        glColor3f(1.0f, 1.0f, 1.0f);
        textures.unbindFBO();
        return;
    }

    // The pass makes the target's next picture: it lasts when the target does.
    textures.fboManager()->setLasting(scratchTexture_, textures.isLasting(targetName_));
    textures.fboManager()->bindTextureFBO(scratchSize_, scratchTexture_);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawTextureFullscreen(targetName_);

    // drawTextureFullscreen left the target bound on unit 0; the scratch is the read buffer.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.getTexture(targetName_)->glName());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, scratchSize_, scratchSize_);
    textures.unbindFBO();
}

void FeedbackEffect::drawResult()
{
    drawTextureFullscreen(targetName_);
}

void FeedbackEffect::setCausticsMode(bool on)
{
    if (on == causticsMode_)
        return;
    causticsMode_ = on;
    if (on) {
        // Phase and frame carry on where they were.
        feedTexture_ = flowTarget;
        causticsTextureA_ = causticsImageName(1);
        causticsTextureB_ = causticsImageName(2);
        causticsBlend_ = 0.0f;
    } else {
        causticsTextureA_ = defaultFlow;
        causticsTextureB_ = defaultFlow;
        feedTexture_ = defaultFlow;
    }
}

void FeedbackEffect::updateCaustics()
{
    if (!causticsMode_)
        return;

    causticsPhase_ += 0.01f;
    while (causticsPhase_ > 0.5f) {
        causticsFrame_ = causticsFrame_ + 1 == 33 ? 1 : causticsFrame_ + 1;
        causticsTextureA_ = causticsImageName(causticsFrame_);
        causticsTextureB_ = causticsImageName(causticsFrame_ == 32 ? 1 : causticsFrame_ + 1);
        causticsPhase_ -= 0.5f;
    }
    causticsBlend_ = 2.0f * causticsPhase_;

    TextureManager& textures = TextureManager::instance();
    const bool drawable = isRenderTarget(flowTarget);
    // Cheap beside the pass that reads it, so always drawn.
    textures.markLasting(flowTarget);
    textures.bindTextureFBO(flowTarget);
    if (!drawable)
        return; // logged by the texture manager; drawing now would land in another framebuffer

    const GLView& view = GLView::instance();
    textures.bindTexture(causticsTextureA_, GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
    view.setOrtho(1.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f - causticsBlend_);
    if (textures.hasTexture(causticsTextureA_))
        drawUnitQuad();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    textures.bindTexture(causticsTextureB_, GL_TEXTURE0);
    glColor4f(1.0f, 1.0f, 1.0f, causticsBlend_);
    if (textures.hasTexture(causticsTextureB_))
        drawUnitQuad();

    textures.unbindFBO();
    view.restorePerspective();
}

} // namespace democore
