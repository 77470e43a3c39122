#include "scenes/yore/Star.h"

#include "core/math/MathUtils.h"

#include <algorithm>

namespace democore {

void Star::generate(const demomath::Range& alphaRange, const demomath::Range& startRange, const demomath::Color3& starColor)
{
    alpha = alphaRange.random();
    startTime = startRange.random();
    position = demomath::randOnSphere(1.0f) * SkyRadius;
    // Only the upper half of the sphere: the shore is below.
    if (position.y < 0.0f)
        position = position * -1.0f;
    fade = 0.0f;
    color = starColor;
}

void Star::update(float p)
{
    if (startTime < p)
        fade = std::min(fade + FadePerStep, 1.0f);
    else
        fade = 0.0f;
}

} // namespace democore
