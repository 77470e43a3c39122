// Texture: the GL upload of one image and its binding to a texture unit.
#include "resources/Texture.h"

#include "resources/TextureSampling.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

namespace democore {

namespace {

bool directSize(int size)
{
    switch (size) {
    case 32: case 64: case 128: case 256: case 512: case 1024:
        return true;
    default:
        return false;
    }
}

bool powerOfTwo(int size)
{
    return size > 0 && (size & (size - 1)) == 0;
}

// GLU keeps a size that is a power of two and fits the driver as it is.
bool levelsNeedNoScaling(int width, int height)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return powerOfTwo(width) && powerOfTwo(height) && width <= largest && height <= largest;
}

// Every level GLU would build from a black image (a render target's) is black: the chain down to
// 1 x 1 goes up from the level-0 zeros without filtering them, most of a 2048 x 2048 upload.
void uploadBlankLevels(int width, int height, const std::uint8_t* zeros)
{
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
        if (width == 1 && height == 1)
            break;
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

} // namespace

void Texture::upload(const Image& image, const TextureSettings& settings)
{
    glGenTextures(1, &glName_);
    glBindTexture(GL_TEXTURE_2D, glName_);

    const int width = image.width;
    const int height = image.height;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    const bool hasData = image.pixels.size() >= bytes && bytes > 0;

    if (directSize(width) && width == height && !settings.mipmap) {
        const GLint filter = settings.linearFilter ? GL_LINEAR : GL_NEAREST;
        setClampedSampling(filter);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     hasData ? image.pixels.data() : nullptr);
    } else {
        clampTextureEdges();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        if (width > 0 && height > 0) {
            // An image without pixels goes up as black.
            std::vector<std::uint8_t> blank;
            if (!hasData)
                blank.assign(bytes, 0);
            const std::uint8_t* pixels = hasData ? image.pixels.data() : blank.data();
            const bool black = std::all_of(pixels, pixels + bytes, [](std::uint8_t v) { return v == 0; });
            if (black && levelsNeedNoScaling(width, height))
                uploadBlankLevels(width, height, pixels);
            else
                gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        }
    }
    settings_ = settings;
}

void Texture::bind(unsigned int unit)
{
    glActiveTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glName_);
    used_ = true;
}

} // namespace democore
