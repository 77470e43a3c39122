// Curve: a parametric space curve mapping t in [0, 1] to a point.
#pragma once

#include "core/math/Vector3.h"

namespace demomath {

class Curve {
public:
    virtual ~Curve();

    // The point at t; the zero vector wherever the curve cannot be evaluated.
    virtual Vector3 getValue(float t) const = 0;
    // Not implemented by any curve: always the zero vector.
    virtual Vector3 getTangent(float t) const = 0;
};

} // namespace demomath
