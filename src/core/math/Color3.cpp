// Color3 arithmetic and its OpenGL colour calls.
#include "core/math/Color3.h"

#include <GL/gl.h>

#include <cmath>

namespace demomath {

namespace {
// Lengths below this count as zero in normalize, which keeps the division there away from a zero
// length.
constexpr float normalizeEpsilon = 0.00001f;
}

// Each channel is one byte divided by 255, and bits above the low 24 are ignored: 0xFF8000 gives r
// = 1, g = 128/255 (about 0.502) and b = 0.
Color3::Color3(unsigned int hex)
    : r(static_cast<float>((hex >> 16) & 255u) / 255.0f),
      g(static_cast<float>((hex >> 8) & 255u) / 255.0f),
      b(static_cast<float>(hex & 255u) / 255.0f)
{
}

Color3& Color3::operator+=(const Color3& d)
{
    r += d.r;
    g += d.g;
    b += d.b;
    return *this;
}

Color3& Color3::operator-=(const Color3& d)
{
    r -= d.r;
    g -= d.g;
    b -= d.b;
    return *this;
}

Color3& Color3::operator*=(float s)
{
    r *= s;
    g *= s;
    b *= s;
    return *this;
}

Color3 Color3::normalize()
{
    const float len = std::sqrt(r * r + g * g + b * b);
    if (len > -normalizeEpsilon && len < normalizeEpsilon) {
        return Color3();
    }
    // Scales this object in place and returns a copy: (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8).
    r /= len;
    g /= len;
    b /= len;
    return *this;
}

Color3 Color3::lerp(const Color3& d, float t) const
{
    // t is not clamped, so values outside [0, 1] extrapolate past either colour.
    return Color3(r + t * (d.r - r), g + t * (d.g - g), b + t * (d.b - b));
}

void Color3::setColor() const
{
    glColor3f(r, g, b);
}

void Color3::setColor(float alpha) const
{
    glColor4f(r, g, b, alpha);
}

void Color3::setColorScaled(float s) const
{
    glColor3f(s * r, s * g, s * b);
}

// Alpha comes first and is sent unscaled; swapped arguments would still compile.
void Color3::setColorScaled(float alpha, float s) const
{
    glColor4f(s * r, s * g, s * b, alpha);
}

} // namespace demomath
