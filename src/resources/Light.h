// Light: one fixed-function OpenGL light with its position, colours and attenuation.
#pragma once

#include "core/math/Vector3.h"

#include <array>

namespace democore {

// Holds the light's values on the CPU side: the setters only store, and GL sees a change at the
// next apply. The fields are public, so they can also be written directly.
class Light {
public:
    using Rgba = std::array<float, 4>;

    // Three values set the fourth component to 1.
    void setPosition(float x, float y, float z) { position = {x, y, z, 1.0f}; }
    void setPosition(const demomath::Vector3& p) { setPosition(p.x, p.y, p.z); }
    void setSpotDirection(float x, float y, float z) { spotDirection = {x, y, z, 1.0f}; }
    void setSpotDirection(const demomath::Vector3& d) { setSpotDirection(d.x, d.y, d.z); }

    void setDiffuse(float r, float g, float b, float a) { diffuse = {r, g, b, a}; }
    // The vector's x, y and z serve as red, green and blue; alpha comes separately.
    void setDiffuse(const demomath::Vector3& c, float a) { diffuse = {c.x, c.y, c.z, a}; }
    void setAmbient(float r, float g, float b, float a) { ambient = {r, g, b, a}; }
    void setAmbient(const demomath::Vector3& c, float a) { ambient = {c.x, c.y, c.z, a}; }
    void setSpecular(float r, float g, float b, float a) { specular = {r, g, b, a}; }
    void setSpecular(const demomath::Vector3& c, float a) { specular = {c.x, c.y, c.z, a}; }

    void setConstantAttenuation(float v) { constantAttenuation = v; }
    void setLinearAttenuation(float v) { linearAttenuation = v; }
    void setQuadraticAttenuation(float v) { quadraticAttenuation = v; }
    void setSpotExponent(float v) { spotExponent = v; }

    // Sends everything to the GL light named by light (GL_LIGHT0, GL_LIGHT1, ...).
    void apply(unsigned int light) const;

    // A fourth component of 1 makes this a point in space; GL treats 0 as a direction to an
    // infinitely distant light.
    Rgba position{1.0f, 0.0f, 0.0f, 1.0f};
    Rgba spotDirection{0.0f, 0.0f, 0.0f, 1.0f};
    Rgba diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Rgba ambient{0.0f, 0.0f, 0.0f, 0.0f};
    Rgba specular{0.0f, 0.0f, 0.0f, 1.0f};
    // GL divides the light by constant + linear * d + quadratic * d * d. The defaults 1, 0, 0 give
    // no falloff; with linear at 0.5, a distance of 2 halves it.
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    float spotExponent = 0.0f;
};

} // namespace democore
