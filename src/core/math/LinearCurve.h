// LinearCurve: a polyline through its points, evenly parameterised by point index.
#pragma once

#include "core/math/Curve.h"

#include <vector>

namespace demomath {

class LinearCurve : public Curve {
public:
    LinearCurve() = default;

    void addPoint(const Vector3& point);
    void clear();

    // Zero vector for t outside [0, 1] and for fewer than two points.
    Vector3 getValue(float t) const override;
    Vector3 getTangent(float t) const override;

private:
    std::vector<Vector3> points_;
};

} // namespace demomath
