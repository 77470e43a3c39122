// LookAtCamera: eye, target and up of a scene's camera; apply() loads it as the modelview.
#pragma once

#include "core/math/Vector3.h"

namespace democore {

struct LookAtCamera {
    demomath::Vector3 position;
    demomath::Vector3 target;
    demomath::Vector3 up{0.0f, 1.0f, 0.0f};

    // Identity modelview, then the GLU look-at from position towards target.
    void apply() const;
};

} // namespace democore
