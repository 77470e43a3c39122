// The drawing-scale factors and the two GL calls that use them.
#include "window/DrawingScale.h"

#include <GL/gl.h>

namespace democore {

namespace {

struct Factors {
    float line = 1.4f;
    float point = 1.6f;
};

Factors& factors()
{
    static Factors values;
    return values;
}

} // namespace

void DrawingScale::setFactors(float lineFactor, float pointFactor)
{
    factors().line = lineFactor;
    factors().point = pointFactor;
}

float DrawingScale::lineFactor() { return factors().line; }

float DrawingScale::pointFactor() { return factors().point; }

void setScaledLineWidth(float width) { glLineWidth(factors().line * width); }

void setScaledPointSize(float size) { glPointSize(factors().point * size); }

} // namespace democore
