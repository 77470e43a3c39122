/*
 * Runs one scene from four entry points: init() builds the sun nodes, feedback stage, rain and
 * poem, update() moves them, and draw() renders them twice, to the screen and into the feedback
 * target. The params namespace is chosen first in init(), update() and draw(), because the helpers
 * they call read their tuning by bare key. The flag of drawScene() tells the passes apart: the
 * feedback pass adds the grid and the poem and takes the sun nodes' other colour. One trigger
 * count gates both the moving and the drawing of the sun.
 */
#include "scenes/Summer.h"

#include "sync/SyncManager.h"
#include "core/Log.h"
#include "core/math/MathUtils.h"
#include "render/DebugOverlay.h"
#include "render/DrawHelpers.h"
#include "resources/TextureManager.h"
#include "script/Params.h"
#include "window/DrawingScale.h"

#include <GL/glew.h>

#include <iterator>
#include <cmath>

namespace democore {

namespace {

constexpr const char* Namespace = "summer";
constexpr const char* SceneChange = "summerscenechange";
constexpr const char* TextFont = "debugfont";

// The rain's box and flight.
const demomath::Vector3 RainBoxMin(-20.0f, -2.0f, -20.0f);
const demomath::Vector3 RainBoxMax(20.0f, 20.0f, 20.0f);
const demomath::Vector3 RainDirection(1.0f, -1.0f, 0.0f);
const demomath::Color3 RainColor(1.0f, 0.6f, 0.4f);

// The poem: the fade times of each line (absolute demo ms) and the tops of its two stanzas.
struct PoemTiming {
    int stanza;
    int row;
    float inStart, inEnd, outStart, outEnd;
};
// In each row inEnd equals outStart, so a line is at full strength only for an instant: the first
// rises from 17000 to 22000 and is gone at 24000. Lines of a stanza start 3500 ms apart and so
// overlap, while the second stanza starts at 42000, after the first has ended at 34500.
constexpr PoemTiming PoemTimes[Summer::PoemLines] = {
    {0, 0, 17000, 22000, 22000, 24000}, {0, 1, 20500, 25500, 25500, 27500},
    {0, 2, 24000, 29000, 29000, 31000}, {0, 3, 27500, 32500, 32500, 34500},
    {1, 0, 42000, 47000, 47000, 49000}, {1, 1, 45500, 50500, 50500, 52500},
    {1, 2, 49000, 54000, 54000, 56000}, {1, 3, 52500, 57500, 57500, 59500},
};
constexpr float StanzaTops[] = {30.0f, 400.0f};

// The ground grid on y = −2: lines every 0.3 from −10 while below 10.
constexpr float GroundY = -2.0f;
constexpr float GroundExtent = 10.0f;
constexpr float GroundStep = 0.3f;

// The sun is shown (and moves) while one or two triggers of the scene-change list are reached.
bool sunActive(int passed)
{
    return passed == 1 || passed == 2;
}

} // namespace

// The fourth power holds the start back: x = 0.5 gives 0.7071⁴ = 0.25. The slope is zero at x = 0
// and x = 1, so a move starts and stops without a jerk.
float Summer::cameraMoveCurve(float x)
{
    const float s = std::sin(x * demomath::PI * 0.5f);
    return s * s * s * s;
}

int Summer::countdownSeconds(int t)
{
    // Integer division cuts towards zero: 74000 gives 2 and 74001 gives 1. At EndTime the result
    // is still 1.
    return (EndTime - t) / 1000 + 1;
}

std::string Summer::countdownLine(int t)
{
    return "content will start in " + std::to_string(countdownSeconds(t)) + " seconds, sorry";
}

PoemTable Summer::poemTable(const std::vector<std::string>& texts)
{
    PoemTable table;
    table.stanzaTops.assign(std::begin(StanzaTops), std::end(StanzaTops));
    for (int i = 0; i < PoemLines; ++i) {
        const PoemTiming& timing = PoemTimes[i];
        PoemTable::Line line;
        // A list shorter than the table gives empty lines that keep their row and times; surplus
        // texts are ignored.
        line.text = static_cast<std::size_t>(i) < texts.size() ? texts[static_cast<std::size_t>(i)] : std::string();
        line.stanza = timing.stanza;
        line.row = timing.row;
        line.fadeIn = demomath::Range(timing.inStart, timing.inEnd);
        line.fadeOut = demomath::Range(timing.outStart, timing.outEnd);
        table.lines.push_back(std::move(line));
    }
    return table;
}

void Summer::init()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);

    generateSun();

    // A second init (developer reload) releases the previous effect before making the new one.
    feedback_.create("feedback_0");
    feedback_.readFeedbackParams(params);
    if (FeedbackEffect* effect = feedback_.effect())
        effect->setCausticsMode(true);

    // reset empties the particles and colours of a previous init.
    wind_.reset(RainParticles, RainBoxMin, RainBoxMax);
    wind_.setDirection(RainDirection);
    // Appends three colours to the rain's palette, so it has to follow the reset; otherwise every
    // reload would make the palette longer.
    wind_.readParams(params);
    wind_.setPointSize(1.0f);

    // The lines of a previous init are dropped.
    poem_.setUp(TextFont, poemTable(SceneText::load(Namespace, PoemLines)));
}

void Summer::generateSun()
{
    Params& params = Params::instance();
    SunRing ring;
    ring.count = params.getInt("sunnodecount");
    if (ring.count > SunRing::MaxNodes)
        Log::write("sunnodecount ", ring.count, " cut to ", SunRing::MaxNodes, "!");
    ring.radius = params.getFloat("sunradius");
    ring.centre = params.getVector3("sunposition");
    ring.speed = params.getRange("sunnodespeed");
    ring.color1 = params.getColor3("suncolor1");
    ring.color2 = params.getColor3("suncolor2");
    ring.streamLength = params.getRange("sunstreamlength");
    sunNodes_ = ring.build();
}

void Summer::deinit() {}

void Summer::update()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);

    // Comes before step(), because a particle takes its colour at birth. The fixed colour wins
    // over the palette loaded in init().
    wind_.setFixedColor(true, RainColor);
    // Without steps nothing is born, so there is no rain before this event. After it one particle
    // is added per step, and the limit is reached after 5000 steps.
    if (SyncCues::started("summerrainstart"))
        wind_.step();

    const float m1 = cameraMoveCurve(SyncCues::value("suncameramove1"));
    const float m2 = cameraMoveCurve(SyncCues::value("suncameramove2"));
    // The two moves add up: while m1 stays at 1, the second move starts from where the first one
    // ended.
    cameraTargetOffset_ = params.getVector3("suncameratargetmove1") * m1 + params.getVector3("suncameratargetmove2") * m2;
    cameraPositionOffset_ = params.getVector3("suncameramove1") * m1 + params.getVector3("suncameramove2") * m2;
    camera_.position = params.getVector3("cameraposition") + cameraPositionOffset_;
    camera_.target = params.getVector3("cameratarget") + cameraTargetOffset_;
    camera_.up = params.getVector3("cameraup");

    // Only the target sways, so the camera turns without leaving its path. Each axis sums two
    // waves, at most 2 together, and the factor 0.25 keeps the sway within 0.5 units. It is added
    // to a target freshly set above, so it does not pile up from step to step.
    const float w = 0.81f * position;
    camera_.target += demomath::Vector3(std::sin(16.0f * w) + std::sin(11.0f * w + 0.4f),
                                        std::cos(16.0f * w) + std::cos(7.0f * w + 1.51f), 0.0f) *
                      0.25f;

    poem_.update();

    if (sunActive(SyncCues::passed(SceneChange)))
        for (SunNode& node : sunNodes_)
            node.update();

    if (FeedbackEffect* effect = feedback_.effect())
        effect->updateCaustics();
}

void Summer::drawSun(bool feedbackPass)
{
    Params& params = Params::instance();
    glEnable(GL_BLEND);
    // Additive blending: crossing lines brighten each other and their order does not matter, so no
    // depth test is needed.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    TextureManager::instance().resetTextureUnits();
    glEnable(GL_LINE_SMOOTH);
    setScaledLineWidth(2.0f);

    const float fade = SyncCues::value("sunfadein");

    // One strip joins the nodes' start points in list order. The colour is set before each vertex
    // because glVertex3f takes the colour current at that moment.
    glBegin(GL_LINE_STRIP);
    for (const SunNode& node : sunNodes_) {
        if (feedbackPass)
            node.currentColor.setColor(fade);
        else
            node.baseColor.setColor(fade * 0.4f);
        glVertex3f(node.start.x, node.start.y, node.start.z);
    }
    glEnd();

    const float streamAlpha = params.getFloat(feedbackPass ? "sunstreamfeedalpha" : "sunstreamalpha") * fade;
    glBegin(GL_LINES);
    for (const SunNode& node : sunNodes_) {
        const demomath::Color3& color = feedbackPass ? node.currentColor : node.baseColor;
        color.setColor(streamAlpha);
        glVertex3f(node.start.x, node.start.y, node.start.z);
        glVertex3f(node.position.x, node.position.y, node.position.z);
    }
    glEnd();

    glDisable(GL_LINE_SMOOTH);
}

void Summer::drawGround()
{
    Params& params = Params::instance();
    const demomath::Color3 color = params.getColor3("groundcolor");
    const float alpha = params.getFloat("groundalpha") * SyncCues::value("groundfadein");
    // The grid's geometry is laid out at the first call and then reused. The colour and alpha
    // given here are those of that first frame, so the current colour is set again below for the
    // fade to show.
    if (ground_.vertices().empty())
        LineGrid::add(ground_, GroundExtent, GroundStep, GroundY, color, alpha);
    color.setColor(alpha);
    ground_.drawInCurrentColor(GL_LINES);
}

void Summer::drawScene(bool feedbackPass)
{
    camera_.apply();
    if (sunActive(SyncCues::passed(SceneChange)))
        drawSun(feedbackPass);

    // Set again for the grid and the rain, because drawSun() is skipped while the sun is hidden
    // and its state cannot be relied on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    camera_.apply();

    if (feedbackPass)
        drawGround();
    wind_.draw();
    if (feedbackPass)
        poem_.drawIntoFlow(Params::instance().getFloat("textfeedalpha"));
}

void Summer::draw()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    // Drawn before init (a missing scene set-up): nothing to feed back into.
    if (!feedback_.ready())
        return;

    camera_.apply();
    drawNoiseOverlay(0.02f, 0.1f);

    camera_.apply();
    drawScene(false);

    // The second pass goes into the feedback target; the capture has to be closed before finish()
    // uses the result.
    feedback_.beginCapture();
    drawScene(true);
    feedback_.endCapture();

    feedback_.finish(params, position);
    // Drawn after the glow so that the letters stay on top of it. The black fade follows last and
    // so darkens the poem too.
    poem_.drawCrisp();

    const float fade = BlackFade::amount("summer");
    DebugOverlay::instance().addLine(countdownLine(SyncManager::instance().now()));
    BlackFade::draw(fade);
}

} // namespace democore
