// Texture: one image uploaded to OpenGL, with the settings it was uploaded with and whether
// anything ever bound it (the unused-texture list at shutdown reads that flag).
#pragma once

#include "resources/Image.h"
#include "resources/TextureSettings.h"

namespace democore {

class Texture {
public:
    static constexpr unsigned int noName = ~0u;

    // Creates the GL texture from the image; square sizes 32..1024 without mipmaps go straight
    // up, everything else through gluBuild2DMipmaps.
    void upload(const Image& image, const TextureSettings& settings);

    // Makes unit (GL_TEXTURE0 + n) active, enables 2D texturing there and binds this texture.
    void bind(unsigned int unit);

    const TextureSettings& settings() const { return settings_; }
    unsigned int glName() const { return glName_; }
    bool used() const { return used_; }

private:
    TextureSettings settings_;
    unsigned int glName_ = noName;
    bool used_ = false;
};

} // namespace democore
