// PostProcess: the full-resolution targets scenes draw into and the glow laid over the frame.
// The target is shrunk in three halving copies, optionally shaped by a power, blurred at
// 128 x 128 in alternating x and y passes of growing radius, and added onto the window together
// with the sharp image. Everything lives in named textures, targets and programs; the chain only
// remembers the step count it last cut, to log it once.
#pragma once

#include "core/math/Color4.h"

#include <string>

namespace democore {

class PostProcess {
public:
    // The most blur steps one glow or blur runs: each is two passes, and a step count from the
    // script could otherwise hold a frame for ever. A larger count is cut, with one log line
    // whenever the count asked for changes.
    static constexpr int MaxBlurSteps = 64;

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

    // steps within 0..MaxBlurSteps; logs the cut the first time a count is asked for.
    int boundedSteps(int steps);

private:
    PostProcess() = default;

    int lastCut_ = 0; // the count last cut and logged, so it is not logged every frame
};

} // namespace democore
