// The drawing-scale factors and the two GL calls that use them.
#include "window/DrawingScale.h"

#include "window/GLView.h"

#include <GL/glew.h>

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

// Lines and points go into the bound framebuffer: the window scales them, a render target
// (whose size does not follow the window) keeps them as tuned.
float framebufferUnit()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    return bound != 0 ? 1.0f : DrawingScale::windowUnit();
}

} // namespace

void DrawingScale::setFactors(float lineFactor, float pointFactor)
{
    factors().line = lineFactor;
    factors().point = pointFactor;
}

float DrawingScale::lineFactor() { return factors().line; }

float DrawingScale::pointFactor() { return factors().point; }

float DrawingScale::windowUnit() { return unitFor(GLView::instance().height()); }

void setScaledLineWidth(float width) { glLineWidth(factors().line * width * framebufferUnit()); }

void setScaledPointSize(float size) { glPointSize(factors().point * size * framebufferUnit()); }

} // namespace democore
