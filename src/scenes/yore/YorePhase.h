// YorePhase: what the scene does in each of its parts, counted by the cuts already passed, in the
// shape of the meadow's phases: the moon, the shore, the moon sinking, the shore again. Each
// part has its own camera path; the moon parts use feedback set 1, the shore parts set 2. Past
// the fourth cut the values in force stay.
#pragma once

#include "core/math/Vector3.h"

namespace democore {

struct YorePhase {
    int cuts = 0;       // cuts passed, as far as they change anything (0..3)
    bool moon = true;   // the moon's camera and feedback set, else the shore's
    bool holds = false; // past the fourth cut: keep what is in force (a seek there takes the shore's once)
    int feedbackSet() const { return moon ? 1 : 2; }

    static YorePhase forCuts(int cuts);

    // The camera for scene position p, moved from the script's base position and target of this
    // part's camera (the moon's or the shore's).
    demomath::Vector3 cameraPosition(const demomath::Vector3& base, float p) const;
    demomath::Vector3 cameraTarget(const demomath::Vector3& base, float p) const;
};

} // namespace democore
