// Matrix3: construction, products, and the Euler rotation checked against elementary rotations.
#include "core/math/MathUtils.h"
#include "core/math/Matrix3.h"

#include "VectorMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

using demomath::Matrix3;
using demomath::Vector3;

namespace {

// Compares entry by entry. A tolerance of 0 demands equal values, which suits the tests whose
// small whole numbers and halves are exact in a float.
void expectMatrixNear(const Matrix3& actual, const Matrix3& expected, float tolerance)
{
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "entry " << i;
    }
}

// The constructor takes entries row by row, so passing m[0], m[3], m[6] first turns the first
// column into the first row.
Matrix3 transposed(const Matrix3& a)
{
    return Matrix3(a.m[0], a.m[3], a.m[6], a.m[1], a.m[4], a.m[7], a.m[2], a.m[5], a.m[8]);
}

// Right-handed rotations about single axes, as column-vector matrices.
Matrix3 rotX(float a)
{
    return Matrix3(1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a));
}
// The minus sign sits in the lower left, unlike in the other two, because a right-handed turn
// about y carries z towards x.
Matrix3 rotY(float a)
{
    return Matrix3(std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a));
}
Matrix3 rotZ(float a)
{
    return Matrix3(std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1);
}

const Matrix3 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);

} // namespace

TEST(Matrix3Test, ConstructionForms)
{
    expectMatrixNear(Matrix3(), identity, 0.0f);
    const Matrix3 values(1, 2, 3, 4, 5, 6, 7, 8, 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(values.m[i], static_cast<float>(i + 1));
    }
    expectMatrixNear(Matrix3::scaling(2, 3, 4), Matrix3(2, 0, 0, 0, 3, 0, 0, 0, 4), 0.0f);
    expectMatrixNear(Matrix3::scaling(Vector3(2, 3, 4)), Matrix3(2, 0, 0, 0, 3, 0, 0, 0, 4), 0.0f);
    // Three floats or one vector are taken as Euler angles, not as a diagonal, which is why
    // scaling has a named function.
    expectMatrixNear(Matrix3(0.3f, -0.2f, 1.1f), Matrix3(Vector3(0.3f, -0.2f, 1.1f)), 0.0f);

    Matrix3 filled;
    filled.fill(7);
    expectMatrixNear(filled, Matrix3(7, 7, 7, 7, 7, 7, 7, 7, 7), 0.0f);
    // makeIdentity() changes the matrix itself and also returns it, so the result and the object
    // are both checked.
    expectMatrixNear(filled.makeIdentity(), identity, 0.0f);
    expectMatrixNear(filled, identity, 0.0f);
}

TEST(Matrix3Test, VectorProductUsesRows)
{
    const Matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The vector stands on the left, but each result component is a row of the matrix times the
    // vector, so (1, 0, 0) picks out the first column. For (1, 1, 2) the first component is 1 + 2
    // + 6 = 9.
    EXPECT_VEC_NEAR(Vector3(1, 0, 0) * m, Vector3(1, 4, 7), 0.0f);
    EXPECT_VEC_NEAR(Vector3(1, 1, 2) * m, Vector3(9, 21, 33), 0.0f);
    Vector3 v(0, 1, 0);
    v *= m;
    EXPECT_VEC_NEAR(v, Vector3(2, 5, 8), 0.0f);
}

TEST(Matrix3Test, ArithmeticIsRowByColumn)
{
    const Matrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Matrix3 b(0, 1, 0, 0, 0, 1, 1, 0, 0);
    // A·B permutes A's columns: column j of the result is column (j+2)%3 of A.
    expectMatrixNear(a * b, Matrix3(3, 1, 2, 6, 4, 5, 9, 7, 8), 0.0f);
    // In the other order the rows are permuted instead: the first row of the result is the second
    // row of a.
    expectMatrixNear(b * a, Matrix3(4, 5, 6, 7, 8, 9, 1, 2, 3), 0.0f);
    Matrix3 c = a;
    // The product in place must not read entries it has already overwritten, and has to return the
    // new value.
    expectMatrixNear(c *= b, a * b, 0.0f);
    expectMatrixNear(c, a * b, 0.0f);

    expectMatrixNear(a + b, Matrix3(1, 3, 3, 4, 5, 7, 8, 8, 9), 0.0f);
    expectMatrixNear(a - b, Matrix3(1, 1, 3, 4, 5, 5, 6, 8, 9), 0.0f);
    expectMatrixNear(a * 2.0f, Matrix3(2, 4, 6, 8, 10, 12, 14, 16, 18), 0.0f);
    Matrix3 d = a;
    d += b;
    d -= b;
    d *= 0.5f;
    expectMatrixNear(d, Matrix3(0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f), 0.0f);
}

TEST(Matrix3Test, RotationIsTransposeOfZYXProduct)
{
    // The single-axis angles pin down the sign of each turn; the mixed ones also fix the order in
    // which the turns are combined.
    const Vector3 angles[] = {
        {0, 0, 0}, {0.3f, 0, 0}, {0, 0.3f, 0}, {0, 0, 0.3f}, {0.4f, -1.2f, 2.5f}, {-3.0f, 0.7f, -0.1f},
    };
    for (const Vector3& a : angles) {
        SCOPED_TRACE(::testing::Message() << a.x << " " << a.y << " " << a.z);
        // The elementary matrices multiply column vectors, so x turns first, then y, then z. The
        // class holds the transpose of that product.
        expectMatrixNear(Matrix3(a.x, a.y, a.z), transposed(rotZ(a.z) * rotY(a.y) * rotX(a.x)), 1e-6f);
    }
    expectMatrixNear(Matrix3().makeRotation(0, 0, 0), identity, 0.0f);
}

TEST(Matrix3Test, QuarterTurnAboutZMovesXToMinusY)
{
    const Matrix3 r = Matrix3().makeRotation(0, 0, demomath::PI / 2);
    // Because of the transpose, a positive angle turns the other way than rotZ: x goes to −y and y
    // to x. The shortened PI puts the result off by about 3e-7, within the tolerance.
    EXPECT_VEC_NEAR(Vector3(1, 0, 0) * r, Vector3(0, -1, 0), 1e-6f);
    EXPECT_VEC_NEAR(Vector3(0, 1, 0) * r, Vector3(1, 0, 0), 1e-6f);
}
