#include "scenes/zived/Meadow.h"

#include "core/math/MathUtils.h"
#include "scenes/kit/LineGrid.h"
#include "window/DrawingScale.h"

#include <GL/glew.h>

namespace democore {

void Meadow::grow(const MeadowSettings& settings)
{
    demomath::srand(static_cast<unsigned int>(settings.seed));
    flowers_.clear();
    timothies_.clear();
    flowers_.resize(static_cast<std::size_t>(settings.flowerCount));
    for (Flower& flower : flowers_)
        flower.generate(settings);
    timothies_.resize(static_cast<std::size_t>(settings.timothyCount));
    for (Timothy& stalk : timothies_)
        stalk.generate(settings);
}

void Meadow::updateFlowers(float time, float flash, const demomath::Color3& flashColor)
{
    for (Flower& flower : flowers_)
        flower.update(time, flash, flashColor);
}

void Meadow::updateGrass(float time)
{
    for (Timothy& stalk : timothies_)
        stalk.update(time);
}

void Meadow::buildFlowers(float fade)
{
    flowerLines_.clear();
    flowerRibbons_.clear();
    for (const Flower& flower : flowers_)
        flower.build(flowerLines_, flowerRibbons_, fade);
}

void Meadow::buildGrass()
{
    grassLines_.clear();
    for (const Timothy& stalk : timothies_)
        stalk.build(grassLines_);
}

void Meadow::buildGround(const demomath::Color3& color, float alpha)
{
    constexpr float Extent = 20.0f;
    constexpr float Spacing = 0.3f;
    constexpr float Y = -2.0f;
    groundLines_.clear();
    LineGrid::add(groundLines_, Extent, Spacing, Y, color, alpha);
}

void Meadow::drawFlowers() const
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    setScaledLineWidth(1.0f);
    // Lines never test or write depth and the blending adds, so drawing all lines before all
    // fills looks the same as going petal by petal; the fills still meet each other's depth in
    // petal order.
    flowerLines_.draw(GL_LINE_STRIP);
    glEnable(GL_DEPTH_TEST);
    flowerRibbons_.draw(GL_TRIANGLE_STRIP);
}

void Meadow::drawGrass() const
{
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    // Alpha blending, not adding: the overlapping hairs of a tuft stay soft instead of burning out.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    setScaledLineWidth(1.0f);
    grassLines_.draw(GL_LINE_STRIP);
}

void Meadow::drawGround() const
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    setScaledLineWidth(1.0f);
    groundLines_.draw(GL_LINES);
}

} // namespace democore
