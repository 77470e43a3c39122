// VertexBuffer: a mesh's flat triangle list uploaded once into three buffer objects
// (positions, texture coordinates, normals) and drawn with one glDrawArrays call.
#pragma once

namespace democore {

class Mesh;

class VertexBuffer {
public:
    VertexBuffer() = default;
    // Buffers are freed by release() or with the context; the destructor makes no GL calls
    // because the managers outlive the window.
    ~VertexBuffer() = default;
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Uploads the mesh's triangles; a mesh without triangles only logs and leaves hasData false.
    void create(const Mesh& mesh);
    void draw() const;
    void release();

    bool hasData = false;
    bool hasTexCoords = false;
    bool hasNormals = false;
    int vertexCount = 0;
    // Buffer object names, -1 while none.
    int positionBuffer = -1;
    int texCoordBuffer = -1;
    int normalBuffer = -1;
};

} // namespace democore
