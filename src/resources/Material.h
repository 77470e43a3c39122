// Material: fixed-function surface colours from a script "material" block.
#pragma once

#include <array>

namespace democore {

class Material {
public:
    using Rgba = std::array<float, 4>;

    void setDiffuse(float r, float g, float b) { diffuse = {r, g, b, 1.0f}; }
    void setAmbient(float r, float g, float b) { ambient = {r, g, b, 1.0f}; }
    void setSpecular(float r, float g, float b) { specular = {r, g, b, 1.0f}; }
    void setShininess(float s) { shininess = s; }

    // Sends the chosen colours to GL for front and back faces, in the order of the flags.
    void apply(bool useDiffuse, bool useAmbient, bool useSpecular, bool useEmission, bool useShininess) const;

    Rgba diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Rgba ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Rgba specular{0.0f, 0.0f, 0.0f, 1.0f};
    Rgba emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 1.0f;
};

} // namespace democore
