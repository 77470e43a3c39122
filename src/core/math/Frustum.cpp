// Frustum plane extraction from projection·modelview, and the culling tests.
#include "core/math/Frustum.h"

#include <GL/gl.h>

#include <cmath>

namespace demomath {

namespace {
float distance(const float plane[4], float x, float y, float z)
{
    return plane[0] * x + plane[1] * y + plane[2] * z + plane[3];
}
} // namespace

void Frustum::update()
{
    float projection[16] = {};
    float modelview[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    update(projection, modelview);
}

void Frustum::update(const float projection[16], const float modelview[16])
{
    // clip = projection · modelview; element (row, col) of a GL matrix is at [col * 4 + row].
    float clip[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += projection[k * 4 + row] * modelview[col * 4 + k];
            }
            clip[row][col] = sum;
        }
    }
    // Row 3 minus or plus rows 0, 1, 2, in the order right, left, bottom, top, far, near.
    const int sourceRow[PlaneCount] = {0, 0, 1, 1, 2, 2};
    const float sign[PlaneCount] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int p = 0; p < PlaneCount; ++p) {
        for (int i = 0; i < 4; ++i) {
            planes[p][i] = clip[3][i] + sign[p] * clip[sourceRow[p]][i];
        }
        const float len = std::sqrt(planes[p][0] * planes[p][0] + planes[p][1] * planes[p][1] +
                                    planes[p][2] * planes[p][2]);
        // A degenerate matrix gives a zero normal; leave that plane unscaled instead of NaN.
        if (len > 0.0f) {
            for (float& e : planes[p]) {
                e /= len;
            }
        }
    }
}

bool Frustum::pointInside(const Vector3& p) const
{
    for (const auto& plane : planes) {
        if (distance(plane, p.x, p.y, p.z) <= 0.0f) {
            return false;
        }
    }
    return true;
}

bool Frustum::sphereInside(const Vector3& center, float radius) const
{
    return sphereInside(center.x, center.y, center.z, radius);
}

bool Frustum::sphereInside(float x, float y, float z, float radius) const
{
    for (const auto& plane : planes) {
        if (distance(plane, x, y, z) <= -radius) {
            return false;
        }
    }
    return true;
}

bool Frustum::cubeInside(const Vector3& center, float halfSize) const
{
    for (const auto& plane : planes) {
        bool anyInside = false;
        for (int corner = 0; corner < 8 && !anyInside; ++corner) {
            const float x = center.x + ((corner & 1) ? halfSize : -halfSize);
            const float y = center.y + ((corner & 2) ? halfSize : -halfSize);
            const float z = center.z + ((corner & 4) ? halfSize : -halfSize);
            anyInside = distance(plane, x, y, z) > 0.0f;
        }
        if (!anyInside) {
            return false;
        }
    }
    return true;
}

} // namespace demomath
