// Flower: a stem from the head down to the ground and a ring of petals at the head, all Bezier
// curves with a rest and a bent shape; the flower sways between them at its own speed.
#pragma once

#include "core/math/BezierCurve.h"
#include "core/math/Color3.h"
#include "scenes/zived/BlendedCurve.h"
#include "scenes/zived/Petal.h"

#include <vector>

namespace democore {

class VertexBatch;
struct MeadowSettings;

class Flower {
public:
    // Grows the flower from the shared generator; the order of draws is fixed (a seed always
    // gives the same meadow).
    void generate(const MeadowSettings& settings);
    // time is the scene position: bend = sin(speed·time·70)·0.5 + 0.5, handed to the petals
    // with the flash that tints them.
    void update(float time, float flash, const demomath::Color3& flashColor);

    // The petals, then the stem as one line strip fading from the head (alpha 0.4·fade) to
    // nothing at the foot.
    void build(VertexBatch& lines, VertexBatch& ribbons, float fade) const;

    const std::vector<Petal>& petals() const { return petals_; }
    const demomath::BezierCurve& stemRest() const { return stemRest_; }
    const demomath::BezierCurve& stemBent() const { return stemBent_; }
    float bend() const { return bend_; }
    float speed() const { return speed_; }
    const demomath::Color3& color() const { return color_; }

private:
    std::vector<Petal> petals_;
    demomath::BezierCurve stemRest_;
    demomath::BezierCurve stemBent_;
    float bend_ = 0.0f;
    float speed_ = 0.0f;
    demomath::Color3 color_;

    BlendedCurve stem_;
};

} // namespace democore
