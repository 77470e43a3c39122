// Color3: an RGB colour of three floats, with helpers that hand it to OpenGL.
#pragma once

namespace demomath {

class Color3 {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    Color3() = default;
    Color3(float red, float green, float blue) : r(red), g(green), b(blue) {}
    // From 0xRRGGBB.
    explicit Color3(unsigned int hex);

    Color3 operator+(const Color3& d) const { return Color3(r + d.r, g + d.g, b + d.b); }
    Color3 operator-(const Color3& d) const { return Color3(r - d.r, g - d.g, b - d.b); }
    Color3& operator+=(const Color3& d);
    Color3& operator-=(const Color3& d);
    Color3 operator*(float s) const { return Color3(r * s, g * s, b * s); }
    Color3& operator*=(float s);

    // As Vector3::normalize: a near-black colour stays and black is returned.
    Color3 normalize();
    Color3 lerp(const Color3& d, float t) const;

    void setColor() const;                              // glColor3f(r, g, b)
    void setColor(float alpha) const;                   // glColor4f(r, g, b, alpha)
    void setColorScaled(float s) const;                 // glColor3f(s·r, s·g, s·b)
    void setColorScaled(float alpha, float s) const;    // glColor4f(s·r, s·g, s·b, alpha)
};

} // namespace demomath
