// MeadowPhase: what the scene does in each of its parts, counted by the cuts already passed:
// flowers, grass, flowers with caustics, grass again, and flowers for anything after. Each part
// has its own camera path and feedback set.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector3.h"

namespace democore {

struct MeadowPhase {
    int cuts = 0;                // cuts passed (the phase number)
    int feedbackSet = 1;         // 1..4; 0 keeps the set in force
    bool flowers = true;         // flowers simulated and drawn, else the grass
    bool caustics = false;       // switches the caustics on; they stay on after
    bool fixedWindColor = false; // grass phases tint every reborn wind particle
    demomath::Color3 windColor{1.0f, 1.0f, 1.0f};
    float windPointSize = 1.0f;
    float grassTime = 1.0f;      // factor on the position the stalks sway with

    static MeadowPhase forCuts(int cuts);

    // The camera position for scene position p, moved from the script's base position.
    demomath::Vector3 cameraPosition(demomath::Vector3 base, float p) const;
};

} // namespace democore
