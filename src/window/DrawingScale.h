// DrawingScale: the process-wide factors that line widths and point sizes are drawn with, so
// lines and points keep their weight from the machine the demo was tuned on. GL start-up sets
// them (1.4 for lines, 1.6 for points).
#pragma once

namespace democore {

class DrawingScale {
public:
    static void setFactors(float lineFactor, float pointFactor);
    static float lineFactor();
    static float pointFactor();
};

// glLineWidth(line factor * width).
void setScaledLineWidth(float width);
// glPointSize(point factor * size).
void setScaledPointSize(float size);

} // namespace democore
