// Color4: an RGBA colour plus alphaScale, a factor applied to alpha when sent to OpenGL.
#pragma once

namespace demomath {

class Color4 {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    float alphaScale = 1.0f;

    Color4() = default;
    Color4(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    // r, g and b scale; alpha and alphaScale stay.
    Color4 operator*(float s) const
    {
        Color4 c = *this;
        c *= s;
        return c;
    }
    Color4& operator*=(float s);

    // Normalises r, g, b as a vector; alpha is kept.
    Color4 normalize();

    void setColor() const;    // glColor4f(r, g, b, a·alphaScale)
};

} // namespace demomath
