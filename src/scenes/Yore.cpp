#include "scenes/Yore.h"

#include "core/Log.h"
#include "core/math/MathUtils.h"
#include "render/DrawHelpers.h"
#include "resources/TextureManager.h"
#include "script/Params.h"
#include "window/DrawingScale.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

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
// The two stanzas, and the credits 150 pixels above the bottom of the window they were tuned on.
constexpr float StanzaTops[] = {30.0f, 400.0f, DrawingScale::ReferenceHeight - 150.0f};
constexpr float GridAlpha = 0.04f;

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
    poem_.setUp(TextFont, poemTable(SceneText::load(Namespace, PoemLines + CreditLines)));

    // The grid only feeds the trails, so it shows as a faint glow rather than as lines.
    grid_.clear();
    LineGrid::add(grid_, YoreGeometry::GridExtent, YoreGeometry::GridSpacing, 0.0f, demomath::Color3(1.0f, 1.0f, 1.0f),
                  GridAlpha);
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

PoemTable Yore::poemTable(const std::vector<std::string>& texts)
{
    PoemTable table;
    table.stanzaTops.assign(std::begin(StanzaTops), std::end(StanzaTops));
    const auto text = [&texts](int i) {
        return static_cast<std::size_t>(i) < texts.size() ? texts[static_cast<std::size_t>(i)] : std::string();
    };
    for (int i = 0; i < PoemLines; ++i) {
        PoemTable::Line line;
        line.text = text(i);
        line.stanza = i / 4;
        line.row = i % 4;
        const auto fadeIn = static_cast<float>(PoemTimes[i].fadeIn);
        const auto fadeOut = static_cast<float>(PoemTimes[i].fadeOut);
        line.fadeIn = demomath::Range(fadeIn, fadeIn + FadeLength);
        line.fadeOut = demomath::Range(fadeOut, fadeOut + FadeLength);
        table.lines.push_back(std::move(line));
    }
    // One row near the bottom; each name starts a gap after the one before.
    for (int k = 0; k < CreditLines; ++k) {
        PoemTable::Line line;
        line.text = text(PoemLines + k);
        line.stanza = 2;
        line.followsPrevious = k > 0;
        line.drift = false;
        const auto start = static_cast<float>(CreditStart + CreditInterval * k);
        const auto step = static_cast<float>(CreditInterval);
        line.fadeIn = demomath::Range(start, start + step);
        line.fadeOut = demomath::Range(start + step, start + 2.0f * step);
        table.lines.push_back(std::move(line));
    }
    return table;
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
    poem_.update();
}

void Yore::updateCameraAndFeedback(Params& params, int cuts)
{
    const YorePhase phase = YorePhase::forCuts(cuts);
    if (phase.holds && phaseValuesSet_)
        return;
    const float p = position;
    camera_.position = phase.cameraPosition(params.getVector3(phase.moon ? "mooncameraposition" : "cameraposition"), p);
    camera_.target = phase.cameraTarget(params.getVector3(phase.moon ? "mooncameratarget" : "cameratarget"), p);
    camera_.up = params.getVector3(phase.moon ? "mooncameraup" : "cameraup");
    feedback_.readFeedbackParams(params, std::to_string(phase.feedbackSet()));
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

void Yore::draw()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    // Drawn before init (a missing scene set-up): nothing to feed back into.
    if (!feedback_.ready())
        return;

    camera_.apply();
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
    camera_.apply();
    feedback_.beginCapture();
    drawScene(true, feedbackAlpha);
    feedback_.endCapture();
    // The post-processing target is cleared next, and its depth only with depth writes on:
    // a stale depth would hide the feedback result.
    glDepthMask(GL_TRUE);

    feedback_.finish(params, position);
    poem_.drawCrisp();

    const float fade = BlackFade::amount("yore", SceneChange);
    BlackFade::draw(fade);
}

void Yore::drawScene(bool feedbackPass, float alphaGain)
{
    camera_.apply();
    drawMoon(alphaGain);
    drawShore(feedbackPass, alphaGain);

    setScaledPointSize(2.0f);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    YoreGeometry::draw(GL_POINTS, starPoints_, false);
    glDisable(GL_POINT_SMOOTH);

    if (feedbackPass)
        poem_.drawIntoFlow(Params::instance().getFloat("textfeedalpha"));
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

    if (feedbackPass)
        grid_.draw(GL_LINES);

    Params::instance().getColor3("shorecolor").setColor(0.3f * alphaGain);
    setScaledLineWidth(2.0f);
    YoreGeometry::draw(GL_LINE_STRIP, shoreStrip_);
    setScaledLineWidth(1.0f);
}

} // namespace democore
