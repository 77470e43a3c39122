/*
 * Copies a Light's stored values into one fixed-function GL light. GL transforms the position and
 * spot direction by the modelview matrix current at the call, so that matrix must be set before
 * apply and apply repeated when it changes.
 */
#include "resources/Light.h"

#include <GL/glew.h>

namespace democore {

void Light::apply(unsigned int light) const
{
    const GLenum id = static_cast<GLenum>(light);
    glLightfv(id, GL_POSITION, position.data());
    glLightfv(id, GL_DIFFUSE, diffuse.data());
    glLightfv(id, GL_AMBIENT, ambient.data());
    glLightfv(id, GL_SPECULAR, specular.data());
    glLightfv(id, GL_SPOT_DIRECTION, spotDirection.data());
    glLightf(id, GL_SPOT_EXPONENT, spotExponent);
    glLightf(id, GL_CONSTANT_ATTENUATION, constantAttenuation);
    glLightf(id, GL_LINEAR_ATTENUATION, linearAttenuation);
    glLightf(id, GL_QUADRATIC_ATTENUATION, quadraticAttenuation);
}

} // namespace democore
