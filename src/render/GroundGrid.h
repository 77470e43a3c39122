// GroundGrid: a rectangular grid of vertices with random heights, shaded darker towards its rim,
// drawn as textured triangle strips (optionally with a black wire overlay).
#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector3.h"

#include <vector>

namespace democore {

class GroundGrid {
public:
    struct Vertex {
        demomath::Color3 color;
        demomath::Vector3 position;
        demomath::Vector3 normal;
        float u = 0.0f;
        float v = 0.0f;
    };

    // columns·rows vertices spanning width in x and z around the origin, heights drawn from the
    // shared generator (one draw per vertex, rows outermost).
    void build(int columns, int rows, float shadeExponent, float width, float baseHeight, float textureScale,
               float heightMin, float heightMax);
    // Uses the bound 2D texture (set to repeat, linear); vertex colours scaled by brightness.
    void draw(float brightness) const;

    void setOverlay(bool on) { overlay_ = on; }
    bool overlay() const { return overlay_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int vertexCount() const { return vertexCount_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }

private:
    std::vector<Vertex> vertices_;
    int columns_ = 0;
    int rows_ = 0;
    int vertexCount_ = 0;
    bool overlay_ = false;
};

} // namespace democore
