/*
 * Keeps all vertices in one array and each run as a first index and a count, the form
 * glMultiDrawArrays takes. beginRun notes the current end of the array, and endRun turns the
 * growth since then into such a pair. Both draw methods go through send, so only runs that were
 * closed with endRun reach GL.
 */
#include "render/VertexBatch.h"

#include <GL/glew.h>

namespace democore {

void VertexBatch::clear()
{
    vertices_.clear();
    firsts_.clear();
    counts_.clear();
    runStart_ = 0;
}

void VertexBatch::beginRun()
{
    runStart_ = static_cast<int>(vertices_.size());
}

void VertexBatch::endRun()
{
    const int count = static_cast<int>(vertices_.size()) - runStart_;
    // An empty run is dropped, so every stored count is at least 1.
    if (count <= 0)
        return;
    firsts_.push_back(runStart_);
    counts_.push_back(count);
}

void VertexBatch::reserve(std::size_t vertices, std::size_t runs)
{
    vertices_.reserve(vertices_.size() + vertices);
    firsts_.reserve(firsts_.size() + runs);
    counts_.reserve(counts_.size() + runs);
}

void VertexBatch::draw(unsigned int mode) const
{
    send(mode, true);
}

void VertexBatch::drawInCurrentColor(unsigned int mode) const
{
    send(mode, false);
}

void VertexBatch::send(unsigned int mode, bool colors) const
{
    // Also protects vertices_[0] below: a stored run guarantees at least one vertex.
    if (counts_.empty())
        return;
    // Client arrays: a buffer object left bound by the meshes would be read instead.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Positions and colours are interleaved, so the stride is a whole Vertex. GL reads this memory
    // during the draw call, before anything can refill the vector.
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
    if (colors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, sizeof(Vertex), &vertices_[0].r);
    }
    glMultiDrawArrays(static_cast<GLenum>(mode), firsts_.data(), counts_.data(), static_cast<GLsizei>(counts_.size()));
    if (colors)
        glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace democore
