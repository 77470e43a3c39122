// Drawing helpers: the full-screen passes every effect and scene builds on (a named texture over
// the unit square, a texture copied into a render target, colour and noise layers) and the two
// camera helpers. Immediate-mode GL; full-screen work happens under System::setOrtho(1, 1).
#pragma once

#include "core/math/Color4.h"
#include "core/math/Vector3.h"

#include <string>
#include <vector>

namespace democore {

// The texture on unit 0 over the unit square. Touches no other state: blending, depth test,
// colour and the bound program are the caller's. A missing texture is logged and nothing drawn.
void drawTextureFullscreen(const std::string& name);

// The unit square (0,0)-(1,1) with texture coordinates equal to its corners, in the current
// projection; nothing else is set.
void drawUnitQuad();

// Draws source over the whole render target with blending off and colour white, through
// whatever program is bound, then goes back to the window. source and target must differ: GL
// leaves a pass that reads its own target undefined (FeedbackEffect works through a scratch
// target). A target that cannot be drawn into is logged and nothing is drawn.
void renderTextureToTarget(const std::string& source, const std::string& target);

// An untextured quad in colour over the frame; leaves the depth test off and depth writes on.
void drawFullscreenColor(const demomath::Color4& color);

// A quad over the frame with the texture coordinates mirrored and shifted as asked (with both
// flags false v runs from 1 at the bottom to 0 at the top).
void drawFullscreenQuad(bool flipU, bool flipV, float offsetU, float offsetV);

// Film grain: one of the three noise images, randomly mirrored, at an alpha between
// minAlpha·alpha and alpha. Four draws of the shared random generator per call.
void drawNoiseOverlay(float minAlpha, float alpha);

// An untextured quad over the frame in colour; no other state is touched.
void drawColorQuad(const demomath::Color4& color);

// A corner of an overlay shape: a point in window pixels (y down) and its colour.
struct OverlayVertex {
    float x = 0.0f;
    float y = 0.0f;
    demomath::Color4 color;
};

// Appends an axis-aligned box in window pixels as the four corners of an overlay quad.
void addOverlayBox(std::vector<OverlayVertex>& quads, float left, float top, float right, float bottom,
                   const demomath::Color4& color);

// Quads (four corners each), then one pixel wide lines (two ends each), in window pixels over
// the finished frame: alpha-blended, depth off, untextured. Leaves the depth test and blending
// off and depth writes on, and puts the perspective back.
void drawOverlay(const std::vector<OverlayVertex>& quads, const std::vector<OverlayVertex>& lines);

// The camera's axes in world coordinates, read from the current modelview matrix.
void getBillboardAxes(demomath::Vector3& right, demomath::Vector3& up, demomath::Vector3& back);

// Identity, then gluLookAt on the current matrix.
void lookAt(const demomath::Vector3& eye, const demomath::Vector3& target, const demomath::Vector3& up);

// True when name is an uploaded square texture of a size the framebuffers serve.
bool isRenderTarget(const std::string& name);

} // namespace democore
