// VertexBatch: coloured vertices gathered on the CPU in runs and sent to GL in one call, each
// run drawn as its own primitive (a line strip, a triangle strip) in the order added. The
// scenes fill their batches once per frame and send them in every pass.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector3.h"

#include <cstddef>
#include <vector>

namespace democore {

class VertexBatch {
public:
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
    };

    // Forgets the vertices but keeps the memory, so refilling every frame allocates nothing.
    void clear();

    // Vertices added between beginRun and endRun form one primitive.
    void beginRun();
    void add(const demomath::Vector3& p, const demomath::Color3& c, float alpha)
    {
        vertices_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, alpha});
    }
    void endRun();

    // Room for this many more vertices and runs without reallocating.
    void reserve(std::size_t vertices, std::size_t runs);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& runFirsts() const { return firsts_; }
    const std::vector<int>& runCounts() const { return counts_; }
    std::size_t runCount() const { return counts_.size(); }

    // Every run as one primitive of mode (GL_LINE_STRIP, GL_TRIANGLE_STRIP ...) with the
    // vertex colours, from client memory. The current GL colour is undefined afterwards.
    void draw(unsigned int mode) const;
    // The same in the current GL colour, the vertex colours left out. A colour that is the same
    // all over is best given this way: the software rasteriser interpolates a colour array even
    // where it does not change, and its rounding then shows in a feedback target.
    void drawInCurrentColor(unsigned int mode) const;

private:
    void send(unsigned int mode, bool colors) const;

    std::vector<Vertex> vertices_;
    std::vector<int> firsts_;
    std::vector<int> counts_;
    int runStart_ = 0;
};

} // namespace democore
