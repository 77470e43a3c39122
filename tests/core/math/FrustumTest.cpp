// Frustum planes from column-major GL matrices, and the point, sphere and cube tests.
#include "core/math/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

using demomath::Frustum;
using demomath::Vector3;

namespace {

// Column-major, as glGetFloatv returns them.
const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The offset goes into entries 12 to 14, the fourth column when the matrix is stored by columns.
void translation(float out[16], float x, float y, float z)
{
    for (int i = 0; i < 16; ++i) {
        out[i] = identity[i];
    }
    out[12] = x;
    out[13] = y;
    out[14] = z;
}

// gluPerspective(90°, 1, 1, 100): looking down −z.
void perspective(float out[16])
{
    const float nearZ = 1.0f, farZ = 100.0f;
    for (int i = 0; i < 16; ++i) {
        out[i] = 0.0f;
    }
    out[0] = 1.0f;
    out[5] = 1.0f;
    // With near 1 and far 100 this is −101/99, and entry 14 is −200/99. Entry 11 makes w = −z, so
    // points ahead of the eye have a positive w.
    out[10] = (farZ + nearZ) / (nearZ - farZ);
    out[11] = -1.0f;
    out[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
}

} // namespace

TEST(FrustumTest, IdentityViewIsTheUnitCubeWithPlanesInOrder)
{
    Frustum f;
    f.update(identity, identity);
    // A plane (a, b, c, d) faces inwards: ax + by + cz + d is positive inside. The first, −x + 1,
    // keeps x below 1. The order is right, left, bottom, top, far, near.
    const float expected[6][4] = {
        {-1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, -1, 1}, {0, 0, 1, 1},
    };
    for (int p = 0; p < Frustum::PlaneCount; ++p) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(f.planes[p][i], expected[p][i]) << "plane " << p << " component " << i;
        }
    }
}

TEST(FrustumTest, ContainmentTable)
{
    Frustum f;
    f.update(identity, identity);
    struct Case {
        const char* what;
        bool actual;
        bool expected;
    };
    // The comparisons are strict. A point on a plane is outside, and so is a sphere whose distance
    // equals its radius, as at x = 1.5 with radius 0.5. The cube's size is half its edge: from
    // 1.4, a size of 0.5 reaches back to 0.9, but 0.3 only to 1.1. The enclosing cube has no
    // corner in the view and still counts, because no single plane has the whole cube behind it.
    const Case cases[] = {
        {"centre", f.pointInside(Vector3(0, 0, 0)), true},
        {"near right face", f.pointInside(Vector3(0.999f, 0, 0)), true},
        {"on right face", f.pointInside(Vector3(1, 0, 0)), false},
        {"beyond top", f.pointInside(Vector3(0, 1.5f, 0)), false},
        {"beyond near", f.pointInside(Vector3(0, 0, -1.5f)), false},
        {"sphere overlapping", f.sphereInside(Vector3(1.5f, 0, 0), 0.6f), true},
        {"sphere outside", f.sphereInside(Vector3(1.5f, 0, 0), 0.4f), false},
        {"sphere just touching", f.sphereInside(1.5f, 0, 0, 0.5f), false},
        {"sphere four floats", f.sphereInside(0, -1.2f, 0, 0.3f), true},
        {"cube overlapping", f.cubeInside(Vector3(1.4f, 0, 0), 0.5f), true},
        {"cube outside", f.cubeInside(Vector3(1.4f, 0, 0), 0.3f), false},
        {"cube enclosing", f.cubeInside(Vector3(0, 0, 0), 5.0f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
}

TEST(FrustumTest, ModelviewMovesTheWorld)
{
    float modelview[16];
    translation(modelview, 5, 0, 0);
    Frustum f;
    f.update(identity, modelview);
    // The planes are in world space, before the modelview: world x = −5 moves to 0, the centre of
    // the view, and world 0 moves to 5.
    EXPECT_TRUE(f.pointInside(Vector3(-5, 0, 0)));
    EXPECT_FALSE(f.pointInside(Vector3(0, 0, 0)));
}

TEST(FrustumTest, PerspectiveSeesOnlyAhead)
{
    float projection[16];
    perspective(projection);
    Frustum f;
    f.update(projection, identity);
    EXPECT_TRUE(f.pointInside(Vector3(0, 0, -10)));
    // With a 90° view the half width equals the distance, so at z = −10 the limit is 10: 9 is
    // inside and 11 is not.
    EXPECT_TRUE(f.pointInside(Vector3(9, -9, -10)));
    EXPECT_FALSE(f.pointInside(Vector3(11, 0, -10)));
    EXPECT_FALSE(f.pointInside(Vector3(0, 0, 10)));
    EXPECT_FALSE(f.pointInside(Vector3(0, 0, -0.5f)));
    EXPECT_FALSE(f.pointInside(Vector3(0, 0, -101)));
    // Planes are normalised, so the sphere test measures true distances.
    EXPECT_NEAR(f.planes[Frustum::Right][0] * f.planes[Frustum::Right][0] +
                    f.planes[Frustum::Right][2] * f.planes[Frustum::Right][2],
                1.0f, 1e-6f);
    // The near plane is at z = −1, two units from this centre, so radius 2.5 reaches it and 1.5
    // does not. Without normalising, the distance would read about 4.04 and reject both.
    EXPECT_TRUE(f.sphereInside(Vector3(0, 0, 1), 2.5f));
    EXPECT_FALSE(f.sphereInside(Vector3(0, 0, 1), 1.5f));
}

TEST(FrustumTest, DegenerateMatricesLeaveFinitePlanes)
{
    const float zero[16] = {};
    Frustum f;
    // A zero projection gives planes with a normal of length zero, and dividing by that length
    // would fill them with NaN.
    f.update(zero, identity);
    for (const auto& plane : f.planes) {
        for (float e : plane) {
            EXPECT_TRUE(std::isfinite(e));
        }
    }
    // With zero planes the distance is 0, which the strict comparison puts outside. A Frustum that
    // was never updated gives the same answer.
    EXPECT_FALSE(f.pointInside(Vector3(0, 0, 0)));
    EXPECT_FALSE(Frustum().pointInside(Vector3(0, 0, 0)));
}
