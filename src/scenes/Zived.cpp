/*
 * Runs the meadow scene: init builds everything, update moves the camera, plants, wind and poem
 * one step, and draw renders the result twice, first to the screen and then into the feedback
 * capture. Both update and draw work out the phase afresh from the number of cuts passed, and it
 * picks flowers or grass for updating, building and drawing alike. The feedback and glow go over
 * the first pass, then the sharp poem text, and black comes last so that it covers the text too.
 */
#include "scenes/Zived.h"

#include "render/DrawHelpers.h"
#include "script/Params.h"

#include <GL/glew.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace democore {

namespace {

constexpr const char* Namespace = "zived";
constexpr const char* SceneChange = "kukkascenechange";
constexpr const char* Flash = "kukkaleimahdus";
constexpr const char* PoemFont = "debugfont";

// The eight poem lines: the first stanza high up over the flowers, the second lower over the
// grass; each in its row of a stanza. Times are demo milliseconds.
struct PoemLine {
    // Index into StanzaTops; rows count from 0 within their stanza.
    int stanza;
    int row;
    demomath::Color3 color;
    demomath::Range fadeIn;
    demomath::Range fadeOut;
};

const demomath::Color3 Gold(1.0f, 0.8f, 0.3f);
const demomath::Color3 White(1.0f, 1.0f, 1.0f);

// Each fade takes 2000 ms. The first line is full from 105000 to 108000, and the second starts at
// 106500, so neighbours in a stanza overlap. The second stanza starts at 120500, just as the last
// line of the first is gone.
const PoemLine Poem[] = {
    {0, 0, Gold, {103000.0f, 105000.0f}, {108000.0f, 110000.0f}},
    {0, 1, Gold, {106500.0f, 108500.0f}, {111500.0f, 113500.0f}},
    {0, 2, White, {110000.0f, 112000.0f}, {115000.0f, 117000.0f}},
    {0, 3, White, {113500.0f, 115500.0f}, {118500.0f, 120500.0f}},
    {1, 0, White, {120500.0f, 122500.0f}, {125500.0f, 127500.0f}},
    {1, 1, White, {124000.0f, 126000.0f}, {129000.0f, 131000.0f}},
    {1, 2, White, {127500.0f, 129500.0f}, {132500.0f, 134500.0f}},
    {1, 3, White, {131000.0f, 133000.0f}, {136000.0f, 138000.0f}},
};
// init loads PoemLines texts and poemTable pairs them with these rows by index, so the two counts
// must match.
static_assert(std::size(Poem) == Zived::PoemLines);
constexpr float StanzaTops[] = {30.0f, 400.0f};

} // namespace

// The cue names start with "kukka", not with the parameter namespace: "kukkafadein" and
// "kukkafadeout", plus a pulse at each cut.
float Zived::fadeAmount()
{
    return BlackFade::amount("kukka", SceneChange);
}

MeadowPhase Zived::currentPhase()
{
    return MeadowPhase::forCuts(SyncCues::passed(SceneChange));
}

PoemTable Zived::poemTable(const std::vector<std::string>& texts)
{
    PoemTable table;
    table.stanzaTops.assign(std::begin(StanzaTops), std::end(StanzaTops));
    for (std::size_t i = 0; i < std::size(Poem); ++i) {
        PoemTable::Line line;
        // A missing text becomes an empty line, so the later lines keep their own times.
        line.text = i < texts.size() ? texts[i] : std::string();
        line.stanza = Poem[i].stanza;
        line.row = Poem[i].row;
        line.color = Poem[i].color;
        line.fadeIn = Poem[i].fadeIn;
        line.fadeOut = Poem[i].fadeOut;
        table.lines.push_back(std::move(line));
    }
    return table;
}

void Zived::init()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    feedback_.create("feedback_1");
    const MeadowSettings settings = MeadowSettings::read(params);
    // Setting up the wind draws no random numbers, so the meadow grows as if right after seeding.
    setUpWind(params);
    meadow_.grow(settings);
    poem_.setUp(PoemFont, poemTable(SceneText::load(Namespace, PoemLines)));
    flowerFade_ = 1.0f;
}

void Zived::setUpWind(Params& params)
{
    // Comes first because reset removes the colours that readParams adds. It also sets one new
    // particle per step, so reaching 2000 takes at least 2000 steps, 20 seconds at 10 ms each.
    wind_.reset(2000, demomath::Vector3(-20.0f, -2.0f, -20.0f), demomath::Vector3(20.0f, 20.0f, 20.0f));
    wind_.setDirection(demomath::Vector3(1.0f, 0.0f, 0.0f));
    wind_.readParams(params);
    wind_.setPointSize(1.0f);
}

void Zived::deinit() {}

void Zived::update()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    // Kept for buildFrame, which bakes it into the flower vertices at the next draw.
    flowerFade_ = SyncCues::value("flowerfadein");
    poem_.update();

    const float p = position;
    const MeadowPhase phase = currentPhase();
    camera_.position = phase.cameraPosition(params.getVector3("cameraposition"), p);
    camera_.target = params.getVector3("cameratarget");
    camera_.up = params.getVector3("cameraup");

    if (phase.caustics && feedback_.effect())
        feedback_.effect()->setCausticsMode(true);
    // Set 2 reads "effectspeed2" and so on; with set 0 the effect keeps the values it already has.
    if (phase.feedbackSet > 0)
        feedback_.readFeedbackParams(params, std::to_string(phase.feedbackSet));

    // Colour reaches a particle only at its rebirth, so after a cut the old colours linger while
    // the point size changes at once.
    wind_.setFixedColor(phase.fixedWindColor, phase.windColor);
    wind_.setPointSize(phase.windPointSize);
    if (phase.flowers)
        meadow_.updateFlowers(p, SyncCues::pulse(Flash), params.getColor3("leimahduscolor"));
    else
        meadow_.updateGrass(p * phase.grassTime);

    wind_.step();
    if (feedback_.effect())
        feedback_.effect()->updateCaustics();
}

void Zived::draw()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    // Drawn before init (a missing scene set-up): nothing to feed back into.
    if (!feedback_.ready())
        return;

    const MeadowPhase phase = currentPhase();
    // The meadow does not move between the two passes: its vertices are built once.
    buildFrame(phase);

    camera_.apply();
    drawNoiseOverlay(0.02f, 0.1f);

    camera_.apply();
    drawScene(phase, false);

    feedback_.beginCapture();
    camera_.apply();
    drawScene(phase, true);
    feedback_.endCapture();

    feedback_.finish(params, position);
    poem_.drawCrisp();

    BlackFade::draw(fadeAmount());
    // BlackFade::draw leaves blending on.
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Must run before drawScene and with the same phase, since only the batches of that phase are
// rebuilt.
void Zived::buildFrame(const MeadowPhase& phase)
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    if (phase.flowers) {
        meadow_.buildFlowers(flowerFade_);
        const demomath::Color3 ground = params.getColor3("groundcolor1")
                                            .lerp(params.getColor3("groundcolor2"), SyncCues::value("kukkagroundcolorfade"));
        meadow_.buildGround(ground, params.getFloat("groundalpha"));
    } else {
        meadow_.buildGrass();
    }
}

void Zived::drawScene(const MeadowPhase& phase, bool feedbackPass)
{
    if (phase.flowers) {
        // The ground goes only into the capture, so it shows through the feedback result and never
        // as direct geometry.
        if (feedbackPass)
            meadow_.drawGround();
        meadow_.drawFlowers();
    } else {
        meadow_.drawGrass();
    }
    wind_.draw();
    if (feedbackPass)
        poem_.drawIntoFlow(Params::instance().getFloat("textfeedalpha"));
}

} // namespace democore
