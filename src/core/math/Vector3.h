// Vector3: the three-float value type for positions, directions and Euler angles.
#pragma once

namespace demomath {

class Matrix3;

class Vector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    Vector3 operator+(const Vector3& w) const { return Vector3(x + w.x, y + w.y, z + w.z); }
    Vector3 operator-(const Vector3& w) const { return Vector3(x - w.x, y - w.y, z - w.z); }
    Vector3& operator+=(const Vector3& w);
    Vector3& operator-=(const Vector3& w);

    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3& operator*=(float s);

    // A zero or negative divisor gives the zero vector rather than infinities.
    Vector3 operator/(float s) const;

    // v * M is the matrix-vector product M·v (rows of M dotted with v).
    Vector3 operator*(const Matrix3& m) const;
    Vector3& operator*=(const Matrix3& m);

    float squaredLength() const { return x * x + y * y + z * z; }
    float length() const;

    // Too short to normalise: v stays as it was and the zero vector is returned.
    Vector3 normalize();

    float dot(const Vector3& w) const { return x * w.x + y * w.y + z * w.z; }
    Vector3 cross(const Vector3& w) const;
    Vector3 lerp(const Vector3& w, float t) const;
    Vector3 componentMin(const Vector3& w) const;
    Vector3 componentMax(const Vector3& w) const;

    // Upper bound first, then the lower one.
    Vector3 clamp(const Vector3& hi, const Vector3& lo) const;
};

} // namespace demomath
