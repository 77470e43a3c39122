// Mesh: a triangle mesh as read from an OBJ file (the file's lists and faces) and flattened
// into three corners per triangle, with the vertex buffer that draws it.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector3.h"
#include "resources/VertexBuffer.h"

#include <memory>
#include <string>
#include <vector>

namespace democore {

// One corner of the flat triangle list.
struct MeshVertex {
    demomath::Color3 color{1.0f, 1.0f, 1.0f};
    demomath::Vector3 position;
    demomath::Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

// One "f" line: 1-based indices into the file's lists, 0 where a corner gives none.
struct Face {
    std::vector<int> vertexIndices;
    std::vector<int> texCoordIndices;
    std::vector<int> normalIndices;
};

// Three indices into the flat vertex list.
struct Triangle {
    int a = 0;
    int b = 0;
    int c = 0;
    demomath::Vector3 faceNormal;
};

struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

class Mesh {
public:
    // bit 0: textured, bit 1: wireframe; both only matter without a vertex buffer.
    void draw(int flags) const;

    std::string name = "unnamed mesh";
    std::unique_ptr<VertexBuffer> vertexBuffer;
    std::vector<demomath::Vector3> positions;
    std::vector<Face> faces;
    std::vector<TexCoord> texCoords;
    std::vector<demomath::Vector3> normals;
    std::vector<MeshVertex> flatVertices;
    std::vector<Triangle> triangles;
    bool hasTexCoords = false;
};

} // namespace democore
