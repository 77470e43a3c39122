// Color4 arithmetic and its OpenGL colour call.
#include "core/math/Color4.h"

#include <GL/gl.h>

#include <cmath>

namespace demomath {

namespace {
constexpr float normalizeEpsilon = 0.00001f;
}

Color4& Color4::operator*=(float s)
{
    r *= s;
    g *= s;
    b *= s;
    return *this;
}

Color4 Color4::normalize()
{
    const float len = std::sqrt(r * r + g * g + b * b);
    if (len > -normalizeEpsilon && len < normalizeEpsilon) {
        // Starting from a copy carries a and alphaScale into the black result, while this object
        // keeps its near-black channels.
        Color4 black = *this;
        black.r = black.g = black.b = 0.0f;
        return black;
    }
    r /= len;
    g /= len;
    b /= len;
    return *this;
}

void Color4::setColor() const
{
    // The product exists only in this call: a = 0.5 with alphaScale = 0.5 sends 0.25, and a stays
    // 0.5.
    glColor4f(r, g, b, a * alphaScale);
}

} // namespace demomath
