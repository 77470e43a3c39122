#include "scenes/zived/MeadowPhase.h"

namespace democore {

MeadowPhase MeadowPhase::forCuts(int cuts)
{
    MeadowPhase phase;
    phase.cuts = cuts;
    switch (cuts) {
    case 0:
        phase.feedbackSet = 1;
        break;
    case 1:
        phase.feedbackSet = 2;
        phase.flowers = false;
        phase.fixedWindColor = true;
        phase.windColor = demomath::Color3(1.0f, 0.6f, 0.4f);
        phase.windPointSize = 2.5f;
        break;
    case 2:
        phase.feedbackSet = 3;
        phase.caustics = true;
        break;
    case 3:
        phase.feedbackSet = 4;
        phase.flowers = false;
        phase.fixedWindColor = true;
        phase.windColor = demomath::Color3(0.4f, 0.6f, 1.0f);
        phase.windPointSize = 2.5f;
        phase.grassTime = 1.5f;
        break;
    default:
        // Past the last cut (or a list that counts oddly) the flowers stay, with the set in force.
        phase.feedbackSet = 0;
        break;
    }
    return phase;
}

demomath::Vector3 MeadowPhase::cameraPosition(demomath::Vector3 c, float p) const
{
    c.x -= 4.5f * p;
    c.y -= 3.5f * p;
    switch (cuts) {
    case 0:
        c.z -= 20.0f * p;
        c.y -= 25.0f * p;
        break;
    case 1:
        c.x -= 15.0f * (p - 0.25f);
        c.y -= 9.0f;
        c.z += 3.0f;
        break;
    case 2:
        c.x += 50.0f * (p - 0.5f);
        break;
    case 3:
        c.z += 5.0f - 25.0f * (p - 0.75f);
        c.x -= 15.0f * (p - 0.75f);
        c.y -= 4.0f;
        c.z += 3.0f;
        break;
    default:
        break;
    }
    return c;
}

} // namespace democore
