// CubeMapRenderer: a dynamic environment cube map, filled by drawing the scene once per face and
// copying the framebuffer into that face. Optionally each face is also copied into a named 2D
// texture. Faces are numbered 0..5 in GL order: +X, -X, +Y, -Y, +Z, -Z.
#pragma once

#include <array>
#include <string>

namespace democore {

class CubeMapRenderer {
public:
    CubeMapRenderer() = default;
    ~CubeMapRenderer();
    CubeMapRenderer(const CubeMapRenderer&) = delete;
    CubeMapRenderer& operator=(const CubeMapRenderer&) = delete;

    // The cube map of six black size x size faces, linear, clamped, with reflection-map texture
    // coordinate generation set up for S, T and R. Clears the copy-faces flag.
    void create(int size);
    void bind() const;
    unsigned int getTexture() const { return texture_; }

    // Saves both matrices and sets the 90-degree face projection and the face viewport.
    void beginCapture();
    // Clears depth and turns the modelview towards the face; draw the scene after this.
    void setupFace(int face) const;
    // Copies the framebuffer's (0, 0, size, size) into the face (and its 2D texture if asked).
    void captureFace(int face) const;
    // Window viewport, cleared buffers, the saved matrices back.
    void endCapture();

    // Copy each captured face into the named 2D textures as well.
    void setFaceTextures(const std::array<std::string, 6>& names);
    void setCopyFaces(bool on) { copyFaces_ = on; }

    bool created() const { return created_; }
    bool copyFaces() const { return copyFaces_; }
    int size() const { return size_; }

private:
    bool created_ = false;
    bool copyFaces_ = false;
    int size_ = 0;
    unsigned int texture_ = 0;
    std::array<std::string, 6> faceNames_;
};

} // namespace democore
