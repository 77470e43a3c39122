// BlendedCurve: a curve that sways between a rest and a bent shape, sampled once at the fixed
// parameters it is drawn at. A frame then only blends the stored points instead of evaluating
// both Bezier curves at every vertex; the drawn points are the same.
#pragma once

#include "core/math/BezierCurve.h"
#include "core/math/Color3.h"
#include "core/math/Vector3.h"

#include <cstddef>
#include <vector>

namespace democore {

class VertexBatch;

class BlendedCurve {
public:
    // Curves are drawn at t = 0, then t += Step (summed in float) while t < End: 20 points,
    // t = 0 ... 0.95, so a curve stops just short of its last point.
    static constexpr float Step = 0.05f;
    static constexpr float End = 1.0f;

    // The parameters a curve is drawn at.
    static std::vector<float> sampleTimes(float step = Step, float end = End);

    // Evaluates both curves at every sample time.
    void sample(const demomath::BezierCurve& rest, const demomath::BezierCurve& bent, float step = Step,
                float end = End);

    std::size_t size() const { return rest_.size(); }
    float time(std::size_t i) const { return times_[i]; }
    // rest + (bent − rest)·w at sample i.
    demomath::Vector3 at(std::size_t i, float w) const { return rest_[i] + delta_[i] * w; }

    // One run: every blended point in colour (c, alpha).
    void appendCurve(VertexBatch& batch, float w, const demomath::Color3& c, float alpha) const;
    // One run zig-zagging between this curve and other (same sample count): this, other,
    // this, other ... as a triangle strip fills the band between them.
    void appendRibbon(VertexBatch& batch, const BlendedCurve& other, float w, const demomath::Color3& c,
                      float alpha) const;

private:
    std::vector<float> times_;
    std::vector<demomath::Vector3> rest_;
    // bent − rest, so a blend is one multiply-add per component.
    std::vector<demomath::Vector3> delta_;
};

} // namespace democore
