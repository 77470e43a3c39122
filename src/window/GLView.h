// GLView: the perspective parameters and the GL view size, and the GL state the demo starts with.
#pragma once

namespace democore {

class GLView {
public:
    bool init(int width, int height);
    void resize(int width, int height);
    void applyPerspective() const;
    float aspectRatio() const { return static_cast<float>(width_) / static_cast<float>(height_); }

    int width() const { return width_; }
    int height() const { return height_; }
    float fov() const { return fov_; }
    float nearPlane() const { return near_; }
    float farPlane() const { return far_; }

private:
    float near_ = 0.1f;
    float far_ = 1000.0f;
    float fov_ = 45.0f;
    int width_ = 1024;
    int height_ = 768;
};

} // namespace democore
