// BlackFade: the black quad a scene lays over its finished frame; alpha 0 shows the frame,
// 1 or more hides it.
#pragma once

#include <string>

namespace democore {

class BlackFade {
public:
    // How much black a scene lays over its frame: the rest of its fade-in event
    // (scene + "fadein"), its fade-out event (scene + "fadeout") and, when given, the pulse of its
    // cut trigger list, summed.
    static float amount(const std::string& scene, const char* cuts = nullptr);
    // Enables blending with SRC_ALPHA, ONE_MINUS_SRC_ALPHA and draws black at alpha over the
    // whole frame (alpha above 1 is plain black).
    static void draw(float alpha);
};

} // namespace democore
