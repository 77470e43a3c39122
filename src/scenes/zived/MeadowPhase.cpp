#include "scenes/zived/MeadowPhase.h"

#include <array>
#include <cstddef>

namespace democore {

MeadowPhase MeadowPhase::forCuts(int cuts)
{
    using demomath::Color3;
    // The parts in order of the cuts passed: flowers, grass, flowers with caustics, grass again.
    static const std::array<MeadowPhase, 4> parts = {{
        {.feedbackSet = 1},
        {.feedbackSet = 2, .flowers = false, .fixedWindColor = true, .windColor = Color3(1.0f, 0.6f, 0.4f),
         .windPointSize = 2.5f},
        {.feedbackSet = 3, .caustics = true},
        {.feedbackSet = 4, .flowers = false, .fixedWindColor = true, .windColor = Color3(0.4f, 0.6f, 1.0f),
         .windPointSize = 2.5f, .grassTime = 1.5f},
    }};
    // Past the last cut (or a list that counts oddly) the flowers stay, with the set in force.
    MeadowPhase phase = cuts >= 0 && cuts < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(cuts)]
                                                                            : MeadowPhase{.feedbackSet = 0};
    phase.cuts = cuts;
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
