#include "scenes/Yore.h"

#include "core/Log.h"
#include "core/math/MathUtils.h"
#include "render/DrawHelpers.h"
#include "resources/FontManager.h"
#include "resources/TextureManager.h"
#include "script/Params.h"
#include "window/DrawingScale.h"
#include "window/GLView.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace democore {

using demomath::Vector3;

namespace {

constexpr const char* Namespace = "yore";
constexpr const char* SceneChange = "yorescenechange";

// When each poem line fades in and out (ms of demo time; each fade lasts FadeLength).
struct PoemTiming {
    int fadeIn;
    int fadeOut;
};
constexpr PoemTiming PoemTimes[Yore::PoemLines] = {
    {145000, 150000}, {148500, 153500}, {152000, 157000}, {155500, 160500},
    {167000, 172000}, {170500, 175500}, {182000, 187000}, {185500, 190500},
};
constexpr float FadeLength = 2000.0f;
constexpr float TextScale = 1.6f;
constexpr float TextLeft = 50.0f;
constexpr float FirstStanzaTop = 30.0f;
// The second stanza hangs this far above the bottom edge (at y = 400 on a 768-pixel window),
// so its last line stays inside shorter windows such as 720 pixels.
constexpr float SecondStanzaFromBottom = 368.0f;
constexpr float CreditsFromBottom = 150.0f;

} // namespace

int Yore::boundCount(const std::string& name, int value, int limit)
{
    const int bounded = std::clamp(value, 0, limit);
    if (bounded != value)
        Log::write("yore: ", name, " ", value, " is out of range, using ", bounded, "!");
    return bounded;
}

void Yore::init()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    feedback_.create("feedback_2");

    demomath::srand(static_cast<unsigned int>(params.getInt("seed")));
    buildShoreline(params);
    buildStars(params);
    buildText();

    YoreGeometry::grid(grid_);
    phaseValuesSet_ = false;
    reportedParticleCut_.reset();
    // A camera to draw with before the first step; the first step sets the phase's own.
    camera_.position = params.getVector3("mooncameraposition");
    camera_.target = params.getVector3("mooncameratarget");
    camera_.up = params.getVector3("mooncameraup");

    // The puffs are left out without their texture (untextured they would be bright squares);
    // the manager's look-up logs the missing name once here.
    TextureManager& textures = TextureManager::instance();
    if (!textures.hasTexture(SmokeTexture) && !textures.hasImage(SmokeTexture))
        textures.getImage(SmokeTexture);
}

void Yore::buildShoreline(Params& params)
{
    const Vector3 start = params.getVector3("shorelinestart");
    const Vector3 end = params.getVector3("shorelineend");
    const int steps = boundCount("shorelinesteps", params.getInt("shorelinesteps"), MaxShorelineSteps);
    const demomath::Range deviation = params.getRange("shorelinedeviation");
    const float exponent = params.getFloat("shorelinecurveexp");
    const float amount = params.getFloat("shorelinecurveamount");

    shoreline_.clear();
    moonParticles_.clear();
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vector3 base = start + (end - start) * t;
        const float r = deviation.random();
        const float phi = demomath::randFloat(1.0f) * 2.0f * demomath::PI;
        // A negative exponent would send the first point to infinity.
        float bulge = amount * std::pow(t, exponent);
        if (!std::isfinite(bulge))
            bulge = 0.0f;
        shoreline_.addPoint(base + Vector3(std::sin(phi) * r, 0.0f, std::cos(phi) * r) + Vector3(bulge, 0.0f, 0.0f));
    }
    shoreline_.compile();
    YoreGeometry::shoreStrip(shoreline_, shoreStrip_);
}

void Yore::buildStars(Params& params)
{
    const int count = boundCount("starcount", params.getInt("starcount"), MaxStars);
    const demomath::Range alphaRange = params.getRange("staralpha");
    const demomath::Range startRange = params.getRange("startime");
    const demomath::Color3 color = params.getColor3("starcolor");
    stars_.assign(static_cast<std::size_t>(count), Star());
    for (Star& star : stars_)
        star.generate(alphaRange, startRange, color);
}

void Yore::buildText()
{
    text_.setFont(TextFont);
    const Font* font = FontManager::instance().getFont(TextFont);
    const float spacing = font ? 2.0f * font->getLineHeight() : 0.0f;
    const float height = static_cast<float>(GLView::instance().height());
    const std::vector<std::string> lines = SceneText::load(Namespace, PoemLines + CreditLines);
    const demomath::Color3 white(1.0f, 1.0f, 1.0f);

    for (int i = 0; i < PoemLines; ++i) {
        const int row = i % 4;
        const float top = i < 4 ? FirstStanzaTop : height - SecondStanzaFromBottom;
        const auto fadeIn = static_cast<float>(PoemTimes[i].fadeIn);
        const auto fadeOut = static_cast<float>(PoemTimes[i].fadeOut);
        text_.addLine(lines[static_cast<std::size_t>(i)], TextLeft, top + static_cast<float>(row) * spacing, TextScale,
                      white, demomath::Range(fadeIn, fadeIn + FadeLength), demomath::Range(fadeOut, fadeOut + FadeLength),
                      true);
    }

    // One line near the bottom; each name starts where the previous one's width (at the font's
    // own scale) ends, plus a gap.
    float x = TextLeft;
    for (int k = 0; k < CreditLines; ++k) {
        const std::string& credit = lines[static_cast<std::size_t>(PoemLines + k)];
        const auto start = static_cast<float>(CreditStart + CreditInterval * k);
        const auto step = static_cast<float>(CreditInterval);
        text_.addLine(credit, x, height - CreditsFromBottom, TextScale, white, demomath::Range(start, start + step),
                      demomath::Range(start + step, start + 2.0f * step), false);
        x += (font ? font->getTextWidth(credit) : 0.0f) + CreditGap;
    }
}

void Yore::deinit() {}

void Yore::update()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    const int phase = SyncCues::passed(SceneChange);
    updateCameraAndFeedback(params, phase);
    updatePuffs(params, phase);
    for (Star& star : stars_)
        star.update(position);
    text_.update();
}

void Yore::updateCameraAndFeedback(Params& params, int phase)
{
    const float p = position;
    // From the fourth switch on everything holds; reached by a seek, take the shore phase once.
    if (phase >= 4) {
        if (phaseValuesSet_)
            return;
        phase = 3;
    }
    const bool moon = phase == 0 || phase == 2;
    if (phase == 0) {
        camera_.position = params.getVector3("mooncameraposition") + Vector3(0.0f, 0.0f, -30.0f * p);
        camera_.target = params.getVector3("mooncameratarget");
    } else if (phase == 2) {
        const Vector3 sink(0.0f, -6.0f * p, -10.0f);
        camera_.position = params.getVector3("mooncameraposition") + sink;
        camera_.target = params.getVector3("mooncameratarget") + sink + Vector3(0.0f, -4.0f * p, 0.0f);
    } else {
        camera_.position = params.getVector3("cameraposition") + Vector3(-10.0f * p, 0.0f, 0.0f);
        camera_.target = params.getVector3("cameratarget") + Vector3(0.0f, 2.0f * p, 0.0f);
    }
    camera_.up = params.getVector3(moon ? "mooncameraup" : "cameraup");
    feedback_.readFeedbackParams(params, moon ? "1" : "2");
    phaseValuesSet_ = true;
}

void Yore::updatePuffs(Params& params, int phase)
{
    const Vector3 moon = params.getVector3("moonposition");
    // The birth ranges are read at most once a step, and only when a puff is born.
    MoonParticle::Birth birth;
    bool birthRead = false;
    const auto birthValues = [&]() -> const MoonParticle::Birth& {
        if (!birthRead) {
            birth = MoonParticle::Birth::read(params, phase);
            birthRead = true;
        }
        return birth;
    };

    for (MoonParticle& puff : moonParticles_)
        if (puff.step())
            puff.respawn(moon, birthValues());

    if (!SyncCues::started("moonparticlestart")) {
        moonParticles_.clear();
        return;
    }
    const int wanted = params.getInt("moonparticlecount");
    const int limit = std::clamp(wanted, 0, MaxMoonParticles);
    // Read every step: the cut is logged once, not a hundred times a second.
    if (limit != wanted && wanted != reportedParticleCut_) {
        boundCount("moonparticlecount", wanted, MaxMoonParticles);
        reportedParticleCut_ = wanted;
    }
    if (static_cast<int>(moonParticles_.size()) < limit) {
        moonParticles_.emplace_back();
        moonParticles_.back().respawn(moon, birthValues());
    }
}

void Yore::buildFrameGeometry(const Vector3& right, const Vector3& up)
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    const float start = params.getFloat("moonstartangle");
    const float end = params.getFloat("moonendangle");
    const float size = params.getFloat("moonsize");
    YoreGeometry::outerArc(start, end, size, outerArc_);
    YoreGeometry::innerArc(start, end, size, innerArc_);
    YoreGeometry::puffQuads(moonParticles_, right, up, puffQuads_);
    YoreGeometry::starPoints(stars_, starPoints_);
}

void Yore::applyCamera() const
{
    camera_.apply();
}

void Yore::draw()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    // Drawn before init (a missing scene set-up): nothing to feed back into.
    if (!feedback_.ready())
        return;

    applyCamera();
    Vector3 right, up, back;
    getBillboardAxes(right, up, back);
    buildFrameGeometry(right, up);
    drawScene(false, 1.0f);

    // Depth writes must be on for the clear to reach the buffer; the moon turns them off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // The feedback keeps most of its image every frame, so what goes in is dimmed by
    // "feedbackalpha" or the trails would burn white.
    const float feedbackAlpha = params.getFloat("feedbackalpha");
    YoreGeometry::scaleAlpha(puffQuads_, feedbackAlpha);
    YoreGeometry::scaleAlpha(starPoints_, feedbackAlpha);
    applyCamera();
    feedback_.beginCapture();
    drawScene(true, feedbackAlpha);
    feedback_.endCapture();
    // The post-processing target is cleared next, and its depth only with depth writes on:
    // a stale depth would hide the feedback result.
    glDepthMask(GL_TRUE);

    feedback_.finish(params, position);

    const float fade = (1.0f - SyncCues::value("yorefadein")) + SyncCues::value("yorefadeout") + SyncCues::pulse(SceneChange);
    BlackFade::draw(fade);
}

void Yore::drawScene(bool feedbackPass, float alphaGain)
{
    applyCamera();
    drawMoon(alphaGain);
    drawShore(feedbackPass, alphaGain);

    setScaledPointSize(2.0f);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    YoreGeometry::draw(GL_POINTS, starPoints_, false);
    glDisable(GL_POINT_SMOOTH);

    // Text stays out of the trails, which would bury its letters.
    if (!feedbackPass)
        text_.draw();
    glDisable(GL_TEXTURE_2D);
}

void Yore::drawMoon(float alphaGain)
{
    Params& params = Params::instance();
    const demomath::Color3 color = params.getColor3("mooncolor");
    const Vector3 centre = params.getVector3("moonposition");
    const float alpha = params.getFloat("moonalpha");

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    setScaledLineWidth(2.0f);

    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    color.setColor(alpha * alphaGain);
    YoreGeometry::draw(GL_LINE_STRIP, outerArc_);
    YoreGeometry::draw(GL_LINE_STRIP, innerArc_);

    TextureManager& textures = TextureManager::instance();
    if (textures.hasTexture(SmokeTexture)) {
        textures.bindTexture(SmokeTexture, GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        YoreGeometry::draw(GL_QUADS, puffQuads_, true);
    }

    textures.resetTextureUnits();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    setScaledLineWidth(1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
}

void Yore::drawShore(bool feedbackPass, float alphaGain)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);

    // The grid only feeds the trails, so it shows as a faint glow rather than as lines.
    if (feedbackPass) {
        glColor4f(1.0f, 1.0f, 1.0f, 0.04f);
        YoreGeometry::draw(GL_LINES, grid_);
    }

    Params::instance().getColor3("shorecolor").setColor(0.3f * alphaGain);
    setScaledLineWidth(2.0f);
    YoreGeometry::draw(GL_LINE_STRIP, shoreStrip_);
    setScaledLineWidth(1.0f);
}

} // namespace democore
