/*
 * Maps the number of cuts passed to a part of the scene, then gives that part's camera position
 * and target as offsets that grow with p.
 */
#include "scenes/yore/YorePhase.h"

namespace democore {

using demomath::Vector3;

namespace {

// The moon sinking in the third part.
Vector3 sink(float p)
{
    return Vector3(0.0f, -6.0f * p, -10.0f);
}

} // namespace

YorePhase YorePhase::forCuts(int cuts)
{
    YorePhase phase;
    phase.holds = cuts >= 4;
    // Five cuts give holds with part 3, and a negative count falls back to part 0.
    phase.cuts = phase.holds ? 3 : cuts < 0 ? 0 : cuts;
    phase.moon = phase.cuts == 0 || phase.cuts == 2;
    return phase;
}

Vector3 YorePhase::cameraPosition(const Vector3& base, float p) const
{
    switch (cuts) {
    case 0:
        return base + Vector3(0.0f, 0.0f, -30.0f * p);
    case 2:
        return base + sink(p);
    default:
        return base + Vector3(-10.0f * p, 0.0f, 0.0f);
    }
}

Vector3 YorePhase::cameraTarget(const Vector3& base, float p) const
{
    switch (cuts) {
    case 0:
        return base;
    case 2:
        // The target drops faster than the camera, so the view tilts down: at p = 1 the camera is
        // 6 lower and the target 10.
        return base + sink(p) + Vector3(0.0f, -4.0f * p, 0.0f);
    default:
        return base + Vector3(0.0f, 2.0f * p, 0.0f);
    }
}

} // namespace democore
