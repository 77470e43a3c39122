/*
 * Turns an indexed mesh into three GL buffers, for positions, texture coordinates and normals, and
 * draws them as plain triangles through client-state vertex arrays. create unrolls the triangles
 * into one list per attribute, uploads each list and only then sets hasData. draw checks that flag
 * before it touches GL, and release deletes the buffers and clears it.
 */
#include "resources/VertexBuffer.h"

#include "core/Log.h"
#include "resources/Mesh.h"

#include <GL/glew.h>

#include <vector>

namespace democore {

namespace {

GLuint generateBuffer()
{
    GLuint id = 0;
    glGenBuffersARB(1, &id);
    return id;
}

// The buffer is bound only for the copy, and binding 0 afterwards keeps later client-memory arrays
// from being read as buffer offsets.
void upload(GLuint id, const std::vector<float>& data)
{
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, id);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(data.size() * sizeof(float)), data.data(),
                    GL_STATIC_DRAW_ARB);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

} // namespace

void VertexBuffer::create(const Mesh& mesh)
{
    // Set ahead of the early returns, so it is right even for a mesh that gets no buffers.
    hasTexCoords = mesh.hasTexCoords;
    const std::size_t triangleCount = mesh.triangles.size();
    if (triangleCount < 1) {
        Log::write("    Trying to create a VBO with no data for mesh ", mesh.name, "!");
        return;
    }
    // Without a GL context (or buffer objects) there is nothing to upload into.
    if (!glGenBuffersARB || !glBindBufferARB || !glBufferDataARB) {
        Log::write("    No vertex buffer objects available for mesh ", mesh.name, "!");
        return;
    }
    Log::write("Creating a VBO for mesh ", mesh.name);
    Log::write(" -- ");
    Log::write("    VBO faceCount = ", triangleCount);

    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<float> normals;
    // Three corners with three floats each make 9 per triangle, and two floats each make 6: 2
    // triangles need 18 position, 12 texture and 18 normal floats.
    positions.reserve(9 * triangleCount);
    texCoords.reserve(6 * triangleCount);
    normals.reserve(9 * triangleCount);
    for (const Triangle& t : mesh.triangles) {
        // A vertex shared by several triangles is written once per use, because draw passes no
        // index list. Each index must lie inside flatVertices; it is not checked here.
        for (const int index : {t.a, t.b, t.c}) {
            const MeshVertex& v = mesh.flatVertices[static_cast<std::size_t>(index)];
            positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
            texCoords.insert(texCoords.end(), {v.u, v.v});
            normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
        }
    }
    vertexCount = static_cast<int>(3 * triangleCount);
    Log::write("    VBO vertexOffset = ", 3 * triangleCount);
    Log::write("    VBO textureOffset = ", 6 * triangleCount);
    Log::write("    VBO normalOffset = ", 3 * triangleCount);

    const GLuint positionId = generateBuffer();
    Log::write("    VBO vertex buffer ID = ", positionId);
    const GLuint texCoordId = generateBuffer();
    Log::write("    VBO texture buffer ID = ", texCoordId);
    const GLuint normalId = generateBuffer();
    Log::write("    VBO normal buffer ID = ", normalId);
    // Kept as int so that a negative value can mean no buffer, which release tests.
    positionBuffer = static_cast<int>(positionId);
    texCoordBuffer = static_cast<int>(texCoordId);
    normalBuffer = static_cast<int>(normalId);

    upload(positionId, positions);
    upload(texCoordId, texCoords);
    upload(normalId, normals);

    hasData = true;
    hasNormals = true;
    Log::write("");
}

void VertexBuffer::draw() const
{
    if (!hasData) {
        Log::write("trying to render a VBO that has no vertices");
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, static_cast<GLuint>(positionBuffer));
    // With a buffer bound, the null pointer means offset 0 into it. GL notes the buffer bound at
    // this call, so each bind must come before its pointer call.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, static_cast<GLuint>(texCoordBuffer));
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    if (hasNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, static_cast<GLuint>(normalBuffer));
        glNormalPointer(GL_FLOAT, 0, nullptr);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    // Leave no array buffer bound so later client-memory vertex arrays keep working.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    // Depth testing stays on and blending off after the draw; callers that need otherwise must set
    // it again.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void VertexBuffer::release()
{
    if (!glDeleteBuffersARB || !glBindBufferARB)
        return;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    for (int* id : {&positionBuffer, &texCoordBuffer, &normalBuffer}) {
        // Deleted ids become -1, so a second release skips them.
        if (*id >= 0) {
            const GLuint name = static_cast<GLuint>(*id);
            glDeleteBuffersARB(1, &name);
            *id = -1;
        }
    }
    hasData = false;
}

} // namespace democore
