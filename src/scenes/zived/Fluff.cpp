/*
 * Finds each end of a hair by blending its two stored places linearly, without clamping bend.
 */
#include "scenes/zived/Fluff.h"

namespace democore {

demomath::Vector3 Fluff::root(float bend) const
{
    return rootRest + (rootBent - rootRest) * bend;
}

demomath::Vector3 Fluff::tip(float bend) const
{
    return tipRest + (tipBent - tipRest) * bend;
}

} // namespace democore
