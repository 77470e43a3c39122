/*
 * Draws a mesh through its vertex buffer when it has one, otherwise corner by corner in immediate
 * mode from the flat vertex list.
 */
#include "resources/Mesh.h"

#include <GL/glew.h>

namespace democore {

void Mesh::draw(int flags) const
{
    // This path returns before any GL state below is set.
    if (vertexBuffer) {
        vertexBuffer->draw();
        return;
    }
    const bool textured = (flags & 1) != 0;
    const bool wireframe = (flags & 2) != 0;
    glEnable(GL_DEPTH_TEST);
    if (textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // Blend factors persist while blending is off, so they apply once later code enables it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (const Triangle& t : triangles) {
        for (const int index : {t.a, t.b, t.c}) {
            // Indices are used unchecked, so they must lie within flatVertices.
            const MeshVertex& v = flatVertices[static_cast<std::size_t>(index)];
            if (textured)
                glTexCoord2f(v.u, v.v);
            glNormal3f(v.normal.x, v.normal.y, v.normal.z);
            glVertex3f(v.position.x, v.position.y, v.position.z);
        }
    }
    glEnd();
    // Polygon mode is global GL state; left at GL_LINE, later draws would be outlines too.
    if (wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace democore
