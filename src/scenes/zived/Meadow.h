// Meadow: the scene's flowers and timothy stalks, grown once from the seed, swayed by the
// steps and turned into vertex batches once per frame, which both drawing passes then send.
// Everything but the draw calls runs without GL.
#pragma once

#include "core/math/Color3.h"
#include "scenes/zived/Flower.h"
#include "scenes/zived/MeadowSettings.h"
#include "scenes/zived/Timothy.h"
#include "render/VertexBatch.h"

#include <vector>

namespace democore {

class Meadow {
public:
    // Seeds the shared generator with settings.seed and grows all flowers, then all stalks,
    // replacing the meadow grown before.
    void grow(const MeadowSettings& settings);

    void updateFlowers(float time, float flash, const demomath::Color3& flashColor);
    void updateGrass(float time);

    // Fills the flower batches: petal and stem lines, petal fills.
    void buildFlowers(float fade);
    // Fills the grass batch: stalks and hairs, stalk by stalk.
    void buildGrass();
    // Fills the ground grid: lines across the plane y = -2 every 0.3 from -20 to 20.
    void buildGround(const demomath::Color3& color, float alpha);

    // Sends the batches with the states each part is drawn with (GL context needed).
    void drawFlowers() const;
    void drawGrass() const;
    void drawGround() const;

    const std::vector<Flower>& flowers() const { return flowers_; }
    const std::vector<Timothy>& timothies() const { return timothies_; }
    const VertexBatch& flowerLines() const { return flowerLines_; }
    const VertexBatch& flowerRibbons() const { return flowerRibbons_; }
    const VertexBatch& grassLines() const { return grassLines_; }
    const VertexBatch& groundLines() const { return groundLines_; }

private:
    std::vector<Flower> flowers_;
    std::vector<Timothy> timothies_;
    VertexBatch flowerLines_;
    VertexBatch flowerRibbons_;
    VertexBatch grassLines_;
    VertexBatch groundLines_;
};

} // namespace democore
