/*
 * Sets wrap and filter on whichever 2D texture is bound on the active unit, so callers must bind
 * theirs first.
 */
#include "resources/TextureSampling.h"

#include <GL/glew.h>

namespace democore {

void clampTextureEdges()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void setClampedSampling(int filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    clampTextureEdges();
}

} // namespace democore
