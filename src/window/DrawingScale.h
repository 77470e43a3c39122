// DrawingScale: how big the things the demo sizes in pixels are drawn. Text sizes and places,
// line widths, point sizes and overlay margins were tuned on a window ReferenceHeight pixels
// high; on any other window they are drawn scaled by its height against that, so the picture
// keeps its composition at every size. Render targets keep their size whatever the window, so
// lines and points drawn into one keep their tuned width. On top of that come the process-wide
// factors lines and points are widened by (GL start-up sets 1.4 for lines, 1.6 for points).
#pragma once

namespace democore {

class DrawingScale {
public:
    // The window height the demo's pixel sizes were tuned for.
    static constexpr float ReferenceHeight = 768.0f;

    static void setFactors(float lineFactor, float pointFactor);
    static float lineFactor();
    static float pointFactor();

    // Window pixels per tuned pixel: the view's height over ReferenceHeight.
    static float windowUnit();
    static float unitFor(int windowHeight) { return static_cast<float>(windowHeight) / ReferenceHeight; }
    // A size in tuned pixels on the window.
    static float scaled(float px) { return px * windowUnit(); }
};

// glLineWidth(line factor * width), times the window unit unless a render target is bound.
void setScaledLineWidth(float width);
// glPointSize(point factor * size), times the window unit unless a render target is bound.
void setScaledPointSize(float size);

} // namespace democore
