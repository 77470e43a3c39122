/*
 * Grows a flower from random draws, sways it and writes it into batches. generate places the head,
 * grows the stem's two shapes, attaches the petals to both head places and samples the stem for
 * drawing. update then turns the scene time into one bend shared by stem and petals, and build
 * reads that bend, so update should run before build in a frame.
 */
#include "scenes/zived/Flower.h"

#include "core/math/MathUtils.h"
#include "scenes/zived/MeadowSettings.h"
#include "scenes/zived/Stem.h"
#include "render/VertexBatch.h"

#include <cmath>

namespace democore {

using demomath::Vector3;

void Flower::generate(const MeadowSettings& settings)
{
    // The limit is kept as a float and may be fractional: 4.5 gives five petals 80 degrees apart,
    // with 40 degrees left between the last and the first, before the random deviation.
    const float n = MeadowSettings::petalLimit(settings.petalCount.random());
    petals_.clear();

    const float a = demomath::randRange(0.0f, demomath::TWO_PI);
    const float r = settings.flowerRadius.random();
    const float headY = settings.flowerHeight.random();
    const Vector3 head(std::sin(a) * r, headY, std::cos(a) * r);

    const float size = settings.flowerSize.random();

    // Drawn in this order: foot angle, foot reach, bend angle, bend reach.
    const float b = demomath::randRange(0.0f, demomath::TWO_PI);
    const float footReach = settings.flowerStemBend.random();
    const float c = demomath::randRange(0.0f, demomath::TWO_PI);
    const float bendReach = settings.flowerBend.random();
    // Has to run before the petals are made, since they need the head's place in both the rest and
    // the bent shape.
    const Vector3 bentHead = Stem::grow(head, b, footReach, c, bendReach, stemRest_, stemBent_);

    color_ = demomath::rand() % 2 == 0 ? settings.flowerColor1 : settings.flowerColor2;

    petals_.reserve(static_cast<std::size_t>(std::ceil(n)));
    for (int i = 0; static_cast<float>(i) < n; ++i) {
        const float theta = settings.petalDirectionDeviation.random() + (static_cast<float>(i) / n) * 2.0f * demomath::PI;
        const float length = settings.petalLength.random();
        const float up = settings.petalUp.random();
        // The flower's size scales the upward part as well as the length, so the petal's slope
        // does not depend on it.
        const Vector3 v = Vector3(std::sin(theta) * length, up, std::cos(theta) * length) * size;
        Petal petal;
        petal.generate(*this, head, bentHead, v, settings);
        petals_.push_back(std::move(petal));
    }

    bend_ = 0.0f;
    // Drawn after all the petals; moving this draw would change what a seed grows.
    speed_ = settings.flowerSpeed.random();
    // Copies points out of the two stem curves, so it must follow their growth and be repeated if
    // they change.
    stem_.sample(stemRest_, stemBent_);
}

void Flower::update(float time, float flash, const demomath::Color3& flashColor)
{
    // Shifts the sine from -1..1 to 0..1, the range between rest and bent; at time 0 the flower
    // stands halfway, at 0.5.
    bend_ = std::sin(speed_ * time * 70.0f) * 0.5f + 0.5f;
    for (Petal& petal : petals_)
        petal.update(bend_, flash, flashColor);
}

void Flower::build(VertexBatch& lines, VertexBatch& ribbons, float fade) const
{
    for (const Petal& petal : petals_)
        petal.build(lines, ribbons, fade);
    lines.beginRun();
    for (std::size_t i = 0; i < stem_.size(); ++i) {
        const float t = stem_.time(i);
        // The squared falloff keeps the upper stem bright: before fade, alpha is 0.4 at the head,
        // 0.3 at t = 0.5 and about 0.04 at the last sample, t = 0.95.
        lines.add(stem_.at(i, bend_), color_, (1.0f - t * t) * 0.4f * fade);
    }
    lines.endRun();
}

} // namespace democore
