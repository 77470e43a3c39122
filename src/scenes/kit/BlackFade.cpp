/*
 * Sums a scene's script cues into an amount of black and blends it over the whole frame.
 */
#include "scenes/kit/BlackFade.h"

#include "core/math/Color4.h"
#include "render/DrawHelpers.h"
#include "scenes/kit/SyncCues.h"

#include <GL/glew.h>

namespace democore {

float BlackFade::amount(const std::string& scene, const char* cuts)
{
    // Not clamped: a fade-in at 0.25 alone gives 0.75, and a full cut pulse raises that to 1.75.
    return (1.0f - SyncCues::value(scene + "fadein")) + SyncCues::value(scene + "fadeout") +
           (cuts ? SyncCues::pulse(cuts) : 0.0f);
}

void BlackFade::draw(float alpha)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawFullscreenColor(demomath::Color4(0.0f, 0.0f, 0.0f, alpha));
}

} // namespace democore
