#include "scenes/Zived.h"

#include "render/DrawHelpers.h"
#include "script/Params.h"

#include <GL/glew.h>

#include <string>

namespace democore {

namespace {

constexpr const char* Namespace = "zived";
constexpr const char* SceneChange = "kukkascenechange";
constexpr const char* Flash = "kukkaleimahdus";

} // namespace

float Zived::fadeAmount()
{
    return (1.0f - SyncCues::value("kukkafadein")) + SyncCues::value("kukkafadeout") + SyncCues::pulse(SceneChange);
}

MeadowPhase Zived::currentPhase()
{
    return MeadowPhase::forCuts(SyncCues::passed(SceneChange));
}

void Zived::init()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    feedback_.create("feedback_1");
    const MeadowSettings settings = MeadowSettings::read(params);
    meadow_.grow(settings);
    flowerFade_ = 1.0f;
}

void Zived::deinit() {}

void Zived::update()
{
    Params& params = Params::instance();
    params.useNamespace(Namespace);
    flowerFade_ = SyncCues::value("flowerfadein");

    const float p = position;
    const MeadowPhase phase = currentPhase();
    camera_.position = phase.cameraPosition(params.getVector3("cameraposition"), p);
    camera_.target = params.getVector3("cameratarget");
    camera_.up = params.getVector3("cameraup");

    if (phase.caustics && feedback_.effect())
        feedback_.effect()->setCausticsMode(true);
    if (phase.feedbackSet > 0)
        feedback_.readFeedbackParams(params, std::to_string(phase.feedbackSet));

    if (phase.flowers)
        meadow_.updateFlowers(p, SyncCues::pulse(Flash), params.getColor3("leimahduscolor"));
    else
        meadow_.updateGrass(p * phase.grassTime);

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
    // The meadow does not move between the two passes: build its vertices once.
    if (phase.flowers) {
        meadow_.buildFlowers(flowerFade_);
        const demomath::Color3 ground =
            params.getColor3("groundcolor1").lerp(params.getColor3("groundcolor2"), SyncCues::value("kukkagroundcolorfade"));
        meadow_.buildGround(ground, params.getFloat("groundalpha"));
    } else {
        meadow_.buildGrass();
    }

    applyCamera();
    drawNoiseOverlay(0.02f, 0.1f);

    applyCamera();
    drawScene(phase, false);

    feedback_.beginCapture();
    applyCamera();
    drawScene(phase, true);
    feedback_.endCapture();

    feedback_.finish(params, position);

    BlackFade::draw(fadeAmount());
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Zived::drawScene(const MeadowPhase& phase, bool feedbackPass)
{
    if (!phase.flowers) {
        meadow_.drawGrass();
        return;
    }
    if (feedbackPass)
        meadow_.drawGround();
    meadow_.drawFlowers();
}

} // namespace democore
