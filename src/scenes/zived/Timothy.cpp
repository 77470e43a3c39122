/*
 * Grows a grass stalk with its hairs, sways it with time and appends it to a batch as line runs.
 * The hairs are rooted on the same two stem curves the stalk is sampled from, so one bend value
 * moves everything together. generate must run first, and the order of its random draws matters:
 * moving one changes what every later draw is used for.
 */
#include "scenes/zived/Timothy.h"

#include "core/math/MathUtils.h"
#include "scenes/zived/MeadowSettings.h"
#include "scenes/zived/Stem.h"
#include "render/VertexBatch.h"

#include <cmath>

namespace democore {

using demomath::Vector3;

void Timothy::generate(const MeadowSettings& settings)
{
    bend_ = 0.0f;
    const float a = demomath::randRange(0.0f, demomath::TWO_PI);
    const float r = settings.timothyRadius.random();
    const float topY = settings.timothyHeight.random();
    // Sine and cosine of one angle keep the top at horizontal distance r from the y axis.
    const Vector3 top(std::sin(a) * r, topY, std::cos(a) * r);

    speed_ = settings.timothySpeed.random();

    const float b = demomath::randRange(0.0f, demomath::TWO_PI);
    // Stalks lean less than flower stems: their feet stay close below the top.
    const float footReach = demomath::randRange(0.2f, 0.4f);
    const float c = demomath::randRange(0.0f, demomath::TWO_PI);
    const float bendReach = settings.timothyBend.random();
    // The bent top that grow answers is not needed here, since stemBent_ already starts from it.
    Stem::grow(top, b, footReach, c, bendReach, stemRest_, stemBent_);

    color_ = demomath::rand() % 2 == 0 ? settings.flowerColor1 : settings.flowerColor2;

    fluff_.clear();
    const int hairs = MeadowSettings::fluffCount(settings.fluffPerTimothy.random());
    fluff_.reserve(static_cast<std::size_t>(hairs));
    for (int i = 0; i < hairs; ++i) {
        // The curves run from top to foot, so a small u roots the hair near the top.
        const float u = settings.fluffInTimothy.random();
        const Vector3 rest = stemRest_.getValue(u);
        const Vector3 bent = stemBent_.getValue(u);
        const float length = settings.fluffLength.random();
        const float phi = demomath::randFloat(1.0f) * 2.0f * demomath::PI;
        // The offset is horizontal and is added to both roots, so the rest and bent hair have the
        // same length and direction.
        const Vector3 out = Vector3(std::sin(phi), 0.0f, std::cos(phi)) * length;
        Fluff hair;
        hair.rootRest = rest;
        hair.tipRest = rest + out;
        hair.rootBent = bent;
        hair.tipBent = bent + out;
        hair.color = color_;
        hair.alpha = settings.fluffAlpha.random();
        fluff_.push_back(hair);
    }
    stem_.sample(stemRest_, stemBent_);
}

void Timothy::update(float time)
{
    // The sine's -1..1 becomes 0..1. At speed 1 a full sway takes 2π/70, about 0.09 units of time;
    // at speed 0 the stalk stands still at 0.5.
    bend_ = std::sin(time * 70.0f * speed_) * 0.5f + 0.5f;
}

void Timothy::build(VertexBatch& lines) const
{
    lines.beginRun();
    for (std::size_t i = 0; i < stem_.size(); ++i) {
        const float t = stem_.time(i);
        // Squaring t holds the fade back towards the foot: halfway down, alpha is still 0.75 · 0.4
        // = 0.3.
        lines.add(stem_.at(i, bend_), color_, (1.0f - t * t) * 0.4f);
    }
    lines.endRun();
    for (const Fluff& hair : fluff_) {
        // A run of its own for each hair keeps it from being joined to the stalk or to the next
        // hair.
        lines.beginRun();
        lines.add(hair.root(bend_), hair.color, hair.alpha * 0.1f);
        lines.add(hair.tip(bend_), hair.color, hair.alpha * 0.4f);
        lines.endRun();
    }
}

} // namespace democore
