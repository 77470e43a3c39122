// Fluff: one hair of a timothy tuft, a short straight line from the stalk outwards, in a rest
// and a bent place that follow the stalk.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector3.h"

namespace democore {

struct Fluff {
    demomath::Vector3 rootRest;
    demomath::Vector3 tipRest;
    demomath::Vector3 rootBent;
    demomath::Vector3 tipBent;
    demomath::Color3 color;
    float alpha = 0.0f;

    // The ends at the stalk's bend (0 rest, 1 bent).
    demomath::Vector3 root(float bend) const;
    demomath::Vector3 tip(float bend) const;
};

} // namespace democore
