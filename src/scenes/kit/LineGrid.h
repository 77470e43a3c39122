// LineGrid: the ground grid the scenes lay on a plane y = const: for d = -extent, then every step
// while below extent, a line across z at x = d and one across x at z = d, as line pairs
// (x-line start, end, z-line start, end) in one run of the batch, for GL_LINES.
#pragma once

#include "core/math/Color3.h"

namespace democore {

class VertexBatch;

class LineGrid {
public:
    // A step of 0 or less adds nothing; one too small to move d would never end, so no grid
    // has more than this many lines each way.
    static constexpr int MaxLines = 100000;

    static void add(VertexBatch& batch, float extent, float step, float y, const demomath::Color3& color, float alpha);
};

} // namespace democore
