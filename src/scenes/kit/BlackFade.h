// BlackFade: the black quad a scene lays over its finished frame; alpha 0 shows the frame,
// 1 or more hides it.
#pragma once

namespace democore {

class BlackFade {
public:
    // Enables blending with SRC_ALPHA, ONE_MINUS_SRC_ALPHA and draws black at alpha over the
    // whole frame (alpha above 1 is plain black).
    static void draw(float alpha);
};

} // namespace democore
