// PostProcess: the reduction, blur and combine passes over named render targets.
#include "render/PostProcess.h"

#include "core/Log.h"
#include "window/GLView.h"
#include "render/DrawHelpers.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"

#include <GL/glew.h>

namespace democore {

namespace {

// The chains below share these targets, so each run overwrites what the one before left in them.
// The sizes that are blurred come in pairs, because a pass may not read the target it renders
// into.
constexpr const char* target1024 = "postprocess_1024";
constexpr const char* target512 = "postprocess_512";
constexpr const char* target256 = "postprocess_256";
constexpr const char* target256b = "postprocess_256_2";
constexpr const char* target128 = "postprocess_128";
constexpr const char* target128b = "postprocess_128_2";
constexpr const char* target64 = "postprocess_64";

// Large targets are uploaded with mipmapped minification, but only level 0 is ever rendered:
// shrinking them would read the stale (black) levels until something reset the filter.
void sampleLevelZero(const std::string& name)
{
    // The filter is stored in the texture object and outlasts this call. Unit 0 is left active
    // with the texture bound.
    const Texture* texture = TextureManager::instance().getTexture(name);
    if (!texture)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// Binds the program if it exists; otherwise the pass runs as a plain copy, so no program is left
// over from an earlier pass. Answers the program or null.
Shader* useProgram(Shader* shader)
{
    if (shader) {
        shader->bind();
        return shader;
    }
    ShaderManager& shaders = ShaderManager::instance();
    // With no program current, the next draw goes through fixed function, and the caller must skip
    // its uniforms on the null answer.
    if (shaders.current())
        shaders.unbindShader();
    return nullptr;
}

// A null shader makes this a plain copy, so the blur steps still leave a picture in their buffer
// when a program is absent.
void blurPass(Shader* shader, float scale, float blurAlpha, const char* source, const char* target)
{
    if (Shader* s = useProgram(shader)) {
        s->setUniform1f("blurscale", scale);
        s->setUniform1f("bluralpha", blurAlpha);
        s->setUniform1i("tex", 0);
    }
    renderTextureToTarget(source, target);
}

// Alternating x and y passes between a buffer and its partner, the radius growing with the step.
void blurSteps(int steps, float xScale, float yScale, float blurAlpha, const char* buffer, const char* partner)
{
    // Each step goes to the partner and back, so the result always ends in buffer, which is where
    // glow and blur read it. With zero or negative steps the loop is skipped and buffer keeps its
    // content.
    ShaderManager& shaders = ShaderManager::instance();
    Shader* blurX = shaders.getShader("postprocess_blurx");
    Shader* blurY = shaders.getShader("postprocess_blury");
    for (int i = 0; i < steps; ++i) {
        // The radius starts at zero and stays below the full scale: four steps with an xScale of 2
        // use 0, 0.5, 1 and 1.5.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        blurPass(blurX, t * xScale, blurAlpha, buffer, partner);
        blurPass(blurY, t * yScale, blurAlpha, partner, buffer);
    }
}

// Fixed-function fallback would multiply the two images; nothing is drawn without the program.
bool combineReady(Shader* shader, const std::string& sharp, const char* blurred)
{
    const TextureManager& textures = TextureManager::instance();
    return shader && textures.hasTexture(sharp) && textures.hasTexture(blurred);
}

// Fills the frame only under setOrtho(1, 1), which the caller sets first. Texture coordinates are
// sent for unit 0 alone.
void combineQuad()
{
    glBegin(GL_QUADS);
    glMultiTexCoord2f(GL_TEXTURE0, 0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glMultiTexCoord2f(GL_TEXTURE0, 1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glMultiTexCoord2f(GL_TEXTURE0, 1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glMultiTexCoord2f(GL_TEXTURE0, 0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}

// The end of every chain: no program, depth writes on, units reset, blending off.
void finishChain()
{
    GLView::instance().restorePerspective();
    ShaderManager& shaders = ShaderManager::instance();
    // When the manager knows of no program, zero is bound directly, so one bound without the
    // manager does not stay active either.
    if (shaders.current())
        shaders.unbindShader();
    else
        glUseProgramObjectARB(0);
    glDepthMask(GL_TRUE);
    TextureManager::instance().resetTextureUnits();
    glDisable(GL_BLEND);
}

} // namespace

PostProcess& PostProcess::instance()
{
    static PostProcess postProcess;
    return postProcess;
}

// Maps the public index to one of the four scene targets; an index outside 0 to 3 gives an empty
// name.
std::string PostProcess::targetName(int index)
{
    switch (index) {
    case 0: return "postprocess_2048";
    case 1: return "postprocess_2048_2";
    case 2: return "postprocess_2048_3";
    case 3: return "postprocess_2048_4";
    default: return {};
    }
}

// Later drawing lands in the target until endTarget. Whether it can be drawn into is asked before
// the bind, and the bind is tried in either case.
void PostProcess::beginTarget(int index, bool clear)
{
    const std::string name = targetName(index);
    const bool drawable = isRenderTarget(name);
    TextureManager::instance().bindTextureFBO(name);
    // A failed bind leaves the previous framebuffer bound: clearing would wipe that instead.
    if (clear && drawable)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PostProcess::endTarget()
{
    TextureManager::instance().unbindFBO();
}

// Limits the passes a chain can cost. The last value cut is remembered, so a scene asking for the
// same excessive count every frame logs it once; a different excessive count is logged again.
int PostProcess::boundedSteps(int steps)
{
    if (steps <= MaxBlurSteps)
        return steps;
    if (steps != lastCut_) {
        Log::write("glow steps ", steps, " cut to ", MaxBlurSteps);
        lastCut_ = steps;
    }
    return MaxBlurSteps;
}

void PostProcess::clearTarget(int index)
{
    beginTarget(index, true);
    endTarget();
}

// Each copy reads the one before it, so the order is fixed, and the 256 target holds the result
// that glow and blur go on from. The copies run through whatever program is bound.
void PostProcess::downsample(int index)
{
    const std::string source = targetName(index);
    sampleLevelZero(source);
    renderTextureToTarget(source, target1024);
    renderTextureToTarget(target1024, target512);
    renderTextureToTarget(target512, target256);
}

// Adds a glow to the window: the scene target is reduced to 128, optionally through the exponent
// program, blurred there, and added to the frame. With combine the sharp picture and the blurred
// one go through the combine program together; otherwise only the blurred one is added.
void PostProcess::glow(int index, int steps, float xScale, float yScale, float blurAlpha, float exponent, bool combine)
{
    TextureManager& textures = TextureManager::instance();
    ShaderManager& shaders = ShaderManager::instance();
    const std::string source = targetName(index);

    textures.resetTextureUnits();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);

    downsample(index);

    // An exponent of practically zero skips this program. If it is wanted but does not exist,
    // useProgram unbinds the current one and the reduction is a plain copy.
    if (exponent > 0.00001f) {
        if (Shader* expShader = useProgram(shaders.getShader("postprocess_exp"))) {
            expShader->setUniform1f("expfactor", exponent);
            expShader->setUniform1i("tex0", 0);
        }
    }
    renderTextureToTarget(target256, target128);

    blurSteps(boundedSteps(steps), xScale, yScale, blurAlpha, target128, target128b);
    Shader* combiner = shaders.getShader("postprocess_glowcombine");

    // Blending is set only now because renderTextureToTarget switches it off in every pass. With
    // both factors one, a frame value of 0.3 and a glow of 0.5 give 0.8.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLView::instance().setOrtho(1.0f, 1.0f);

    // Collected in a flag instead of returning early: finishChain must run even when nothing is
    // drawn, or depth writes would stay off and the projection would stay orthographic.
    bool draw = false;
    if (combine) {
        if (useProgram(combiner)) {
            combiner->setUniform1i("tex0", 0);
            combiner->setUniform1i("tex1", 1);
        }
        textures.bindTexture(source, GL_TEXTURE0);
        textures.bindTexture(target128, GL_TEXTURE1);
        draw = combineReady(combiner, source, target128);
    } else {
        textures.bindTexture(target128, GL_TEXTURE0);
        draw = textures.hasTexture(target128);
    }
    if (draw)
        combineQuad();

    finishChain();
}

// Works like glow but blurs at 256, has no exponent step and always needs the combine program.
// blurAlpha goes to the blur passes and combineAlpha to the final one, though both uniforms are
// called bluralpha.
void PostProcess::blur(int index, int steps, float xScale, float yScale, float blurAlpha, float combineAlpha)
{
    TextureManager& textures = TextureManager::instance();
    ShaderManager& shaders = ShaderManager::instance();
    const std::string source = targetName(index);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);

    downsample(index);

    blurSteps(boundedSteps(steps), xScale, yScale, blurAlpha, target256, target256b);
    Shader* combiner = shaders.getShader("postprocess_blurcombine");

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (useProgram(combiner)) {
        combiner->setUniform1i("tex0", 0);
        combiner->setUniform1i("tex1", 1);
        combiner->setUniform1f("bluralpha", combineAlpha);
    }
    textures.bindTexture(source, GL_TEXTURE0);
    textures.bindTexture(target256, GL_TEXTURE1);
    GLView::instance().setOrtho(1.0f, 1.0f);
    // Without the program or either image the frame stays as it was, while the state is still
    // restored below.
    if (combineReady(combiner, source, target256))
        combineQuad();

    finishChain();
}

// Replaces the frame with the sharp scene target, then blends its 64 reduction, stretched over the
// whole frame and tinted by colour, on top. There are no blur passes; the softness comes from the
// reduction and the stretching.
void PostProcess::overlay(int index, const demomath::Color4& colour, unsigned int blendDestination)
{
    const std::string source = targetName(index);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);

    sampleLevelZero(source);
    renderTextureToTarget(source, target512);
    renderTextureToTarget(target512, target256);
    renderTextureToTarget(target256, target128);
    renderTextureToTarget(target128, target64);
    drawTextureFullscreen(source);

    // Colour and blending come after the reductions, which reset both. blendDestination is a GL
    // blend factor: GL_ONE adds the soft picture, while GL_ONE_MINUS_SRC_ALPHA at a source alpha
    // of 0.25 mixes a quarter of it with three quarters of the sharp one.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, blendDestination);
    colour.setColor();
    drawTextureFullscreen(target64);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Draws the scene target over the window through the invert program, with blendFactor passed on as
// a uniform. Any target still bound is released first, so that the pass lands in the window.
void PostProcess::invert(int index, float blendFactor)
{
    const std::string source = targetName(index);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    TextureManager::instance().unbindFBO();

    Shader* inverter = useProgram(ShaderManager::instance().getShader("postprocess_invert"));
    if (inverter) {
        inverter->setUniform1f("blendfactor", blendFactor);
        inverter->setUniform1i("tex", 0);
    }
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    // Without its program the pass would paste the plain image over the frame.
    if (inverter) {
        sampleLevelZero(source);
        drawTextureFullscreen(source);
    }
    // Reached with or without the program, so depth writes come back on in both cases.
    glDepthMask(GL_TRUE);
    ShaderManager& shaders = ShaderManager::instance();
    if (shaders.current())
        shaders.unbindShader();
}

} // namespace democore
