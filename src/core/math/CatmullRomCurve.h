// CatmullRomCurve: a uniform Catmull-Rom spline (tension 1/2) through P1 … P(n−2); the first
// and last points only shape the ends.
#pragma once

#include "core/math/Curve.h"

#include <memory>
#include <vector>

namespace demomath {

class CatmullRomCurve : public Curve {
public:
    CatmullRomCurve() = default;

    void addPoint(const Vector3& point);
    // Moves the pending points into the array getValue reads.
    void compile();
    // Drops the compiled points (pending points are kept).
    void clear();
    // Takes a copy of other's compiled points; its pending points are not copied.
    void copyFrom(const CatmullRomCurve& other);
    std::unique_ptr<CatmullRomCurve> clone() const;
    // Reverses the compiled points, so getValue(t) becomes the old getValue(1 − t).
    void reverse();
    // Replaces the points by pointCount points (0: as many as now) spaced evenly along the
    // curve, measured with `steps` samples. Does nothing to a curve that cannot be evaluated
    // or when pointCount < 0 or steps < 1.
    void resampleByLength(int pointCount, int steps);

    // Zero vector before compile(), for fewer than four points and for t outside [0, 1].
    Vector3 getValue(float t) const override;
    Vector3 getTangent(float t) const override;

    int getCount() const { return count_; }

private:
    int count_ = 0;
    std::vector<Vector3> points_;
    std::vector<Vector3> pendingPoints_;
};

} // namespace demomath
