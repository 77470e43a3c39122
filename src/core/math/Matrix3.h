// Matrix3: a row-major 3x3 float matrix, used for Euler-angle rotations.
#pragma once

#include "core/math/Vector3.h"

namespace demomath {

class Matrix3 {
public:
    // Row i is m[3i], m[3i+1], m[3i+2].
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    Matrix3() = default;
    Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);
    // Rotation from Euler angles in radians.
    Matrix3(float ax, float ay, float az);
    explicit Matrix3(const Vector3& angles);

    // Diagonal (sx, sy, sz) with every other entry zero.
    static Matrix3 scaling(float sx, float sy, float sz);
    static Matrix3 scaling(const Vector3& s);

    void fill(float s);
    Matrix3 makeIdentity();
    // Sets the transpose of Rz(az)·Ry(ay)·Rx(ax), so that v * M rotates v.
    Matrix3 makeRotation(float ax, float ay, float az);

    Matrix3 operator+(const Matrix3& b) const;
    Matrix3 operator-(const Matrix3& b) const;
    Matrix3& operator+=(const Matrix3& b);
    Matrix3& operator-=(const Matrix3& b);
    Matrix3 operator*(const Matrix3& b) const;
    Matrix3& operator*=(const Matrix3& b);
    Matrix3 operator*(float s) const;
    Matrix3& operator*=(float s);
};

} // namespace demomath
