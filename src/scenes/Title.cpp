/*
 * Draws two logos as one shader-mixed quad, first to the screen and then into the feedback target,
 * and glows the result over the frame. draw() first asks the frame hold whether the kept picture
 * still serves; only a renewed picture draws new random numbers and moves the feedback on.
 * update() merely sets a fixed camera.
 */
#include "scenes/Title.h"

#include "core/math/MathUtils.h"
#include "resources/Shader.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "script/Params.h"

#include <GL/glew.h>

#include <cmath>

namespace democore {

void Title::init()
{
    Params::instance().useNamespace("title");
    feedback_.create();
    hold_.reset();
}

void Title::deinit() {}

void Title::update()
{
    Params::instance().useNamespace("title");
    camera_.position = demomath::Vector3(0.0f, 0.0f, -10.0f);
    camera_.target = demomath::Vector3(0.0f, 0.0f, 0.0f);
    camera_.up = demomath::Vector3(0.0f, 1.0f, 0.0f);
}

void Title::draw()
{
    Params& params = Params::instance();
    params.useNamespace("title");
    // Scenes drawn before init (a missing scene set-up) have nothing to feed back into.
    if (!feedback_.ready())
        return;
    // Between two renewals the kept picture stands in: no random draws, no feedback step.
    if (hold_.showHeld(SyncCues::now()))
        return;

    camera_.apply();
    drawLogos(false);

    feedback_.beginCapture();
    camera_.apply();
    drawLogos(true);
    feedback_.endCapture();

    feedback_.finish(params, position * 0.1f);
    // Kept after finish(), so the held picture includes the glow.
    hold_.keep();
}

void Title::drawLogos(bool feedbackPass)
{
    using demomath::linearStep;
    using demomath::PI;
    Params& params = Params::instance();
    TextureManager& textures = TextureManager::instance();
    const float p = position;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    // The first logo swells and fades over position 0 to 0.65, peaking at 0.325; the second does
    // so over 0.35 to 1, peaking at 0.675. Between 0.35 and 0.65 both are seen.
    const float groupFade = std::sin(linearStep(p, 0.0f, 0.65f) * PI);
    const float titleFade = std::sin(linearStep(p, 0.35f, 1.0f) * PI);

    float g = demomath::randFloat(1.0f) * 0.1f + 0.05f;
    float t = demomath::randFloat(1.0f) * 0.1f + 0.05f;
    // The random part cancels out when the sine is 1, so the peak is always 1. At sine −1 a g of
    // 0.1 gives 0.3 · 0.6 + 0.7 = 0.88: the flicker only dims, and only slightly. Each pass draws
    // its own random numbers, so screen and feedback differ a little.
    g = (g + 0.2f) * (0.8f + 0.2f * std::sin(161.0f * p)) + (0.8f - g);
    t = (t + 0.15f) * (0.8f + 0.2f * std::sin(261.0f * p)) + (0.85f - t);

    // The units 0, 1 and 2 have to match the tex0, tex1 and tex2 uniforms set below.
    textures.bindTexture("zoltlogo.png", GL_TEXTURE0);
    textures.bindTexture("quenmarlogo.png", GL_TEXTURE1);
    textures.bindTexture(randomNoiseImage(), GL_TEXTURE2);

    Shader* shader = ShaderManager::instance().getShader("title");
    if (shader) {
        shader->bind();
        shader->setUniform1i("tex0", 0);
        shader->setUniform1i("tex1", 1);
        shader->setUniform1i("tex2", 2);
    }

    // The screen pass keeps full strength and white; the feedback pass is scaled and tinted by its
    // tuning.
    float strength = 1.0f;
    demomath::Color3 colorMod(1.0f, 1.0f, 1.0f);
    if (feedbackPass) {
        strength = params.getFloat("feedbackmod") * SyncCues::value("titlefeedback");
        colorMod = params.getColor3("feedbackcolor");
    }
    if (shader) {
        shader->setUniform1f("groupalpha", g * groupFade * strength);
        shader->setUniform1f("titlealpha", t * titleFade * strength);
        shader->setUniform3f("colormod", colorMod.r, colorMod.g, colorMod.b);
    }

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    const Image& logo = textures.getImage("zoltlogo.png");
    const demomath::Vector3 c = params.getVector3("logopos") + params.getVector3("logodelta") * p;
    const float size = params.getFloat("logosize");
    // Half the quad's size, taken from the first logo's pixels so that its proportions hold; the
    // second logo shares the same quad.
    const float hw = size * static_cast<float>(logo.width) * 0.5f;
    const float hh = size * static_cast<float>(logo.height) * 0.5f;
    // The camera looks along +z, so world +x is screen left: u runs the other way.
    glBegin(GL_QUADS);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(c.x - hw, c.y - hh, c.z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(c.x + hw, c.y - hh, c.z);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(c.x + hw, c.y + hh, c.z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(c.x - hw, c.y + hh, c.z);
    glEnd();

    glDepthMask(GL_TRUE);
    ShaderManager::instance().unbindShader();
    textures.resetTextureUnits();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Depth writes have to be on again, since glClear leaves the depth buffer untouched while they
    // are off.
    glDepthMask(GL_TRUE);
}

} // namespace democore
