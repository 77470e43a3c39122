// GLView: the view of the one GL context: its size, the perspective parameters, the GL state
// the demo starts with, the projection helpers of 2D passes and the GL error check. There is
// one GL context per process, so its view is process-wide like the context; the window keeps
// its size current and everything that draws reads it here.
#pragma once

namespace democore {

class GLView {
public:
    static GLView& instance();
    // Back to the size and perspective before any window existed.
    void reset() { *this = GLView(); }

    bool init(int width, int height);
    void resize(int width, int height);
    void applyPerspective() const;
    float aspectRatio() const { return static_cast<float>(width_) / static_cast<float>(height_); }

    int width() const { return width_; }
    int height() const { return height_; }
    float fov() const { return fov_; }
    float nearPlane() const { return near_; }
    float farPlane() const { return far_; }

    // Projection for 2D passes: (0,0)-(width,height), y up; identity modelview.
    void setOrtho(float width, float height) const;
    // Window pixels with y down, whatever framebuffer is bound.
    void setOrthoWindow() const;
    // Back to the 3D projection of applyPerspective.
    void restorePerspective() const { applyPerspective(); }

    // Logs "OpenGL error! " with label and the error's name when GL has one pending.
    static void checkError(const char* label);

private:
    float near_ = 0.1f;
    float far_ = 1000.0f;
    float fov_ = 45.0f;
    int width_ = 1024;
    int height_ = 768;
};

} // namespace democore
