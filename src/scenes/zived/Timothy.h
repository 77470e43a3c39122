// Timothy: one grass stalk, a Bezier curve from its top down to the ground with a rest and a
// bent shape, carrying a tuft of short hairs near the top.
#pragma once

#include "core/math/BezierCurve.h"
#include "core/math/Color3.h"
#include "scenes/zived/BlendedCurve.h"
#include "scenes/zived/Fluff.h"

#include <vector>

namespace democore {

class VertexBatch;
struct MeadowSettings;

class Timothy {
public:
    // Grows the stalk and its hairs from the shared generator, in a fixed order of draws.
    void generate(const MeadowSettings& settings);
    // bend = sin(time·70·speed)·0.5 + 0.5.
    void update(float time);

    // The stalk as one line-strip run fading from the top (alpha 0.4) to nothing at the foot,
    // then each hair as a two-vertex run from its root (alpha·0.1) to its tip (alpha·0.4).
    void build(VertexBatch& lines) const;

    float bend() const { return bend_; }
    float speed() const { return speed_; }
    const std::vector<Fluff>& fluff() const { return fluff_; }
    const demomath::BezierCurve& stemRest() const { return stemRest_; }
    const demomath::BezierCurve& stemBent() const { return stemBent_; }
    const demomath::Color3& color() const { return color_; }

private:
    float bend_ = 0.0f;
    float speed_ = 0.0f;
    std::vector<Fluff> fluff_;
    demomath::BezierCurve stemRest_;
    demomath::BezierCurve stemBent_;
    demomath::Color3 color_;

    BlendedCurve stem_;
};

} // namespace democore
