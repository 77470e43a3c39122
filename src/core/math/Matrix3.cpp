// Matrix3 arithmetic and the Euler rotation.
#include "core/math/Matrix3.h"

#include <cmath>

namespace demomath {

Matrix3::Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
{
}

Matrix3::Matrix3(float ax, float ay, float az)
{
    // makeRotation writes all nine entries, so nothing of the identity default remains.
    makeRotation(ax, ay, az);
}

Matrix3::Matrix3(const Vector3& angles)
{
    makeRotation(angles.x, angles.y, angles.z);
}

Matrix3 Matrix3::scaling(float sx, float sy, float sz)
{
    return Matrix3(sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, sz);
}

Matrix3 Matrix3::scaling(const Vector3& s)
{
    return scaling(s.x, s.y, s.z);
}

// Sets all nine entries, so fill(0) gives the zero matrix, whereas a default-constructed one is
// the identity.
void Matrix3::fill(float s)
{
    for (float& e : m) {
        e = s;
    }
}

// Changes this matrix but returns a copy, so a call chained onto the result leaves this one as it
// is.
Matrix3 Matrix3::makeIdentity()
{
    *this = Matrix3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    return *this;
}

Matrix3 Matrix3::makeRotation(float ax, float ay, float az)
{
    const float sa = std::sin(ax), ca = std::cos(ax);
    const float sb = std::sin(ay), cb = std::cos(ay);
    const float sc = std::sin(az), cc = std::cos(az);
    // Check with az = 90 degrees and the other angles 0: row 0 becomes (0, 1, 0) and row 1 (-1, 0,
    // 0), so the row vector (1, 0, 0) turns into (0, 1, 0).
    m[0] = cb * cc;
    m[1] = cb * sc;
    m[2] = -sb;
    m[3] = sa * sb * cc - ca * sc;
    m[4] = ca * cc + sa * sb * sc;
    m[5] = sa * cb;
    m[6] = ca * sb * cc + sa * sc;
    m[7] = ca * sb * sc - sa * cc;
    m[8] = ca * cb;
    return *this;
}

Matrix3 Matrix3::operator+(const Matrix3& b) const
{
    Matrix3 r = *this;
    r += b;
    return r;
}

Matrix3 Matrix3::operator-(const Matrix3& b) const
{
    Matrix3 r = *this;
    r -= b;
    return r;
}

Matrix3& Matrix3::operator+=(const Matrix3& b)
{
    for (int i = 0; i < 9; ++i) {
        m[i] += b.m[i];
    }
    return *this;
}

Matrix3& Matrix3::operator-=(const Matrix3& b)
{
    for (int i = 0; i < 9; ++i) {
        m[i] -= b.m[i];
    }
    return *this;
}

Matrix3 Matrix3::operator*(const Matrix3& b) const
{
    // The product goes into a separate matrix because each entry of both operands is read three
    // times.
    Matrix3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Row i of this matrix times column j of b. For row vectors, v * (A * B) therefore
            // applies A first and B second.
            r.m[3 * i + j] = m[3 * i] * b.m[j] + m[3 * i + 1] * b.m[3 + j] + m[3 * i + 2] * b.m[6 + j];
        }
    }
    return r;
}

// The product is complete before it is assigned, so m *= m works.
Matrix3& Matrix3::operator*=(const Matrix3& b)
{
    *this = *this * b;
    return *this;
}

Matrix3 Matrix3::operator*(float s) const
{
    Matrix3 r = *this;
    r *= s;
    return r;
}

Matrix3& Matrix3::operator*=(float s)
{
    // Scales every entry, the diagonal included.
    for (float& e : m) {
        e *= s;
    }
    return *this;
}

} // namespace demomath
