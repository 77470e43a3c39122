// PostProcess: the full-resolution targets scenes draw into and the glow laid over the frame.
// The target is shrunk in three halving copies, optionally shaped by a power, blurred at
// 128 x 128 in alternating x and y passes of growing radius, and added onto the window together
// with the sharp image. Stateless: everything lives in named textures, targets and programs.
#pragma once

#include "core/math/Color4.h"

#include <string>

namespace democore {

class PostProcess {
public:
    static PostProcess& instance();

    // "postprocess_2048", "postprocess_2048_2", "_3", "_4" for 0..3; empty for any other index.
    static std::string targetName(int index);

    // Render into source target index from now on; clear colour and depth if asked.
    void beginTarget(int index, bool clear);
    // Back to the window framebuffer and viewport.
    void endTarget();
    void clearTarget(int index);
    // Source -> 1024 -> 512 -> 256; texture filtering does the averaging.
    void downsample(int index);

    // The glow chain onto the window framebuffer. Leaves blending off, depth writes on, the
    // depth test off, no program bound, the texture units reset and the perspective restored.
    void glow(int index, int steps, float xScale, float yScale, float blurAlpha, float exponent, bool combine);
    // Like glow, blurring at 256 and combining through "postprocess_blurcombine".
    void blur(int index, int steps, float xScale, float yScale, float blurAlpha, float combineAlpha);
    // The source image with its 64 x 64 reduction laid over it in colour.
    void overlay(int index, const demomath::Color4& colour, unsigned int blendDestination);
    // The source drawn onto the window through "postprocess_invert".
    void invert(int index, float blendFactor);

private:
    PostProcess() = default;
};

} // namespace democore
