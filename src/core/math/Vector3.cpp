// Vector3 operations that are more than a line.
#include "core/math/Vector3.h"

#include "core/math/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace demomath {

namespace {
constexpr float normalizeEpsilon = 0.00001f;
}

Vector3& Vector3::operator+=(const Vector3& w)
{
    x += w.x;
    y += w.y;
    z += w.z;
    return *this;
}

Vector3& Vector3::operator-=(const Vector3& w)
{
    x -= w.x;
    y -= w.y;
    z -= w.z;
    return *this;
}

Vector3& Vector3::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Vector3 Vector3::operator/(float s) const
{
    if (s <= 0.0f) {
        return Vector3();
    }
    return Vector3(x / s, y / s, z / s);
}

Vector3 Vector3::operator*(const Matrix3& m) const
{
    const float* e = m.m;
    return Vector3(e[0] * x + e[1] * y + e[2] * z,
                   e[3] * x + e[4] * y + e[5] * z,
                   e[6] * x + e[7] * y + e[8] * z);
}

// The product is complete in a temporary before it is assigned, so every row reads the old x, y
// and z.
Vector3& Vector3::operator*=(const Matrix3& m)
{
    *this = *this * m;
    return *this;
}

float Vector3::length() const
{
    return std::sqrt(squaredLength());
}

// Scales this vector in place and returns a copy of it: (3, 0, 4) has length 5 and becomes (0.6,
// 0, 0.8).
Vector3 Vector3::normalize()
{
    const float len = length();
    if (len > -normalizeEpsilon && len < normalizeEpsilon) {
        return Vector3();
    }
    x /= len;
    y /= len;
    z /= len;
    return *this;
}

// Order matters: x cross y gives +z, and swapping the operands flips the sign.
Vector3 Vector3::cross(const Vector3& w) const
{
    return Vector3(y * w.z - z * w.y, z * w.x - x * w.z, x * w.y - y * w.x);
}

Vector3 Vector3::lerp(const Vector3& w, float t) const
{
    // t is not clamped, so 1.5 goes half the distance beyond w.
    return Vector3(x + t * (w.x - x), y + t * (w.y - y), z + t * (w.z - z));
}

Vector3 Vector3::componentMin(const Vector3& w) const
{
    return Vector3(std::min(x, w.x), std::min(y, w.y), std::min(z, w.z));
}

Vector3 Vector3::componentMax(const Vector3& w) const
{
    return Vector3(std::max(x, w.x), std::max(y, w.y), std::max(z, w.z));
}

Vector3 Vector3::clamp(const Vector3& hi, const Vector3& lo) const
{
    // The upper bound comes first in the arguments too. Where the bounds cross, the lower one
    // wins: 5 with hi 2 and lo 3 becomes 2, then 3.
    return componentMin(hi).componentMax(lo);
}

} // namespace demomath
