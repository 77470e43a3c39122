/*
 * Shapes a petal as three curves that share head and tip, each in a rest and a bent version.
 * generate works out the curves and samples them once; after that update only stores the bend and
 * the colour, and build passes both on to the sampled curves. generate therefore has to run before
 * the other two.
 */
#include "scenes/zived/Petal.h"

#include "core/math/Matrix3.h"
#include "scenes/zived/Flower.h"
#include "scenes/zived/MeadowSettings.h"
#include "render/VertexBatch.h"

namespace democore {

using demomath::Vector3;

namespace {

// The control points are absolute positions, not offsets, which is why callers add the base or the
// tip to them.
demomath::BezierCurve twoPointCurve(const Vector3& p0, const Vector3& c0, const Vector3& p1, const Vector3& c1)
{
    demomath::BezierCurve curve;
    curve.addPoint(p0, c0);
    curve.addPoint(p1, c1);
    curve.compile();
    return curve;
}

} // namespace

void Petal::generate(const Flower& flower, const Vector3& base, const Vector3& bentBase, const Vector3& v,
                     const MeadowSettings& settings)
{
    base_ = base;
    bentBase_ = bentBase;
    // The same v, sides and tip offset serve both shapes, so the bent petal is the rest petal
    // shifted by bentBase - base, without any turn.
    tip_ = base + v;
    bentTip_ = bentBase + v;

    angle_ = settings.petalAngle.random();
    baseColor_ = flower.color();
    currentColor_ = baseColor_;

    // Only the copy's height is scaled, so the edges leave the head steeper or flatter while the
    // tip stays at base + v.
    Vector3 curved = v;
    curved.y *= settings.petalCurveUp.random();
    // The edges leave the head turned either way about the vertical.
    sideA_ = curved * demomath::Matrix3(0.0f, -angle_, 0.0f);
    sideB_ = curved * demomath::Matrix3(0.0f, angle_, 0.0f);

    // The minus sign points q back towards the head: a sharpness of 0.5 puts the tip's control
    // point halfway between base and tip.
    const float s = -settings.petalSharpness.random();
    const Vector3 q = v * s;

    edgeARest_ = twoPointCurve(base_, base_ + sideA_, tip_, tip_ + q);
    edgeABent_ = twoPointCurve(bentBase_, bentBase_ + sideA_, bentTip_, bentTip_ + q);
    edgeBRest_ = twoPointCurve(base_, base_ + sideB_, tip_, tip_ + q);
    edgeBBent_ = twoPointCurve(bentBase_, bentBase_ + sideB_, bentTip_, bentTip_ + q);
    middleRest_ = twoPointCurve(base_, base_ + v, tip_, tip_ + q);
    middleBent_ = twoPointCurve(bentBase_, bentBase_ + v, bentTip_, bentTip_ + q);

    edgeA_.sample(edgeARest_, edgeABent_);
    edgeB_.sample(edgeBRest_, edgeBBent_);
    middle_.sample(middleRest_, middleBent_);
    bend_ = 0.0f;
}

void Petal::update(float bend, float flash, const demomath::Color3& flashColor)
{
    bend_ = bend;
    // Mixing starts from baseColor_ each time, so flashes don't build up over successive calls.
    currentColor_ = baseColor_.lerp(flashColor, flash);
}

void Petal::build(VertexBatch& lines, VertexBatch& ribbons, float fade) const
{
    edgeA_.appendCurve(lines, bend_, currentColor_, fade * 0.3f);
    edgeB_.appendCurve(lines, bend_, currentColor_, fade * 0.3f);
    middle_.appendCurve(lines, bend_, currentColor_, fade * 0.1f);
    edgeA_.appendRibbon(ribbons, middle_, bend_, currentColor_, fade * 0.1f);
    edgeB_.appendRibbon(ribbons, middle_, bend_, currentColor_, fade * 0.1f);
}

} // namespace democore
