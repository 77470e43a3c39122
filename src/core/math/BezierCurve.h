// BezierCurve: piecewise cubic Bezier through its points, one absolute control point per
// point serving as outgoing control of its segment and incoming control of the previous one.
#pragma once

#include "core/math/Curve.h"

#include <vector>

namespace demomath {

class BezierCurve : public Curve {
public:
    BezierCurve() = default;

    void addPoint(const Vector3& point, const Vector3& control);
    // Moves the pending points and controls into the arrays getValue reads.
    void compile();
    // Drops the compiled arrays; pending points are kept.
    void clear();

    // Zero vector for t outside [0, 1] and for fewer than two compiled points.
    Vector3 getValue(float t) const override;
    Vector3 getTangent(float t) const override;

    int getCount() const { return count_; }

private:
    std::vector<Vector3> points_;
    std::vector<Vector3> controls_;
    std::vector<Vector3> pendingPoints_;
    std::vector<Vector3> pendingControls_;
    int count_ = 0;
};

} // namespace demomath
