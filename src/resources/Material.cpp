/*
 * Sends the chosen parts of a material to GL's fixed-function state. A part whose flag is false is
 * left alone, so the surface keeps whatever value an earlier material or call set for it.
 */
#include "resources/Material.h"

#include <GL/glew.h>

namespace democore {

void Material::apply(bool useDiffuse, bool useAmbient, bool useSpecular, bool useEmission, bool useShininess) const
{
    if (useDiffuse)
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse.data());
    if (useAmbient)
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient.data());
    if (useSpecular)
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular.data());
    if (useEmission)
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission.data());
    if (useShininess)
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

} // namespace democore
