// Petal: one petal of a flower: a middle vein and two edges from the flower head to the tip,
// each a Bezier curve in a rest and a bent shape, drawn as faint lines over a fainter fill.
#pragma once

#include "core/math/BezierCurve.h"
#include "core/math/Color3.h"
#include "core/math/Vector3.h"
#include "scenes/zived/BlendedCurve.h"

namespace democore {

class Flower;
class VertexBatch;
struct MeadowSettings;

class Petal {
public:
    // Shapes the petal from the head (base, bentBase) along v; draws angle, curve-up and
    // sharpness from the shared generator, in this order.
    void generate(const Flower& flower, const demomath::Vector3& base, const demomath::Vector3& bentBase,
                  const demomath::Vector3& v, const MeadowSettings& settings);
    // The flower's bend, and the base colour tinted towards flashColor by flash (0..1).
    void update(float bend, float flash, const demomath::Color3& flashColor);

    // Both edges (alpha 0.3·fade), then the middle vein (0.1·fade) as line-strip runs into lines;
    // the fill of both halves (0.1·fade) as triangle-strip runs into ribbons.
    void build(VertexBatch& lines, VertexBatch& ribbons, float fade) const;

    const demomath::BezierCurve& middleRest() const { return middleRest_; }
    const demomath::BezierCurve& edgeARest() const { return edgeARest_; }
    const demomath::BezierCurve& edgeBRest() const { return edgeBRest_; }
    const demomath::BezierCurve& middleBent() const { return middleBent_; }
    const demomath::BezierCurve& edgeABent() const { return edgeABent_; }
    const demomath::BezierCurve& edgeBBent() const { return edgeBBent_; }
    const demomath::Vector3& sideA() const { return sideA_; }
    const demomath::Vector3& sideB() const { return sideB_; }
    const demomath::Vector3& base() const { return base_; }
    const demomath::Vector3& bentBase() const { return bentBase_; }
    const demomath::Vector3& tip() const { return tip_; }
    const demomath::Vector3& bentTip() const { return bentTip_; }
    float angle() const { return angle_; }
    const demomath::Color3& baseColor() const { return baseColor_; }
    const demomath::Color3& currentColor() const { return currentColor_; }
    float bend() const { return bend_; }

private:
    demomath::BezierCurve middleRest_;
    demomath::BezierCurve edgeARest_;
    demomath::BezierCurve edgeBRest_;
    demomath::BezierCurve middleBent_;
    demomath::BezierCurve edgeABent_;
    demomath::BezierCurve edgeBBent_;
    demomath::Vector3 sideA_;
    demomath::Vector3 sideB_;
    demomath::Vector3 base_;
    demomath::Vector3 bentBase_;
    demomath::Vector3 tip_;
    demomath::Vector3 bentTip_;
    float angle_ = 0.0f;
    demomath::Color3 baseColor_;
    demomath::Color3 currentColor_;
    float bend_ = 0.0f;

    BlendedCurve middle_;
    BlendedCurve edgeA_;
    BlendedCurve edgeB_;
};

} // namespace democore
