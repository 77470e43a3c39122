// Frustum: the six clip planes of the current GL view, for culling points, spheres and cubes.
#pragma once

#include "core/math/Vector3.h"

namespace demomath {

class Frustum {
public:
    enum PlaneIndex { Right = 0, Left, Bottom, Top, Far, Near, PlaneCount };

    // Each plane is (a, b, c, d): inside where a·x + b·y + c·z + d > 0.
    float planes[PlaneCount][4] = {};

    // Reads GL's projection and modelview matrices and rebuilds the planes.
    void update();
    // The same from two column-major 4x4 matrices as OpenGL stores them.
    void update(const float projection[16], const float modelview[16]);

    bool pointInside(const Vector3& p) const;
    bool sphereInside(const Vector3& center, float radius) const;
    bool sphereInside(float x, float y, float z, float radius) const;
    bool cubeInside(const Vector3& center, float halfSize) const;
};

} // namespace demomath
