// TextureSampling: how the bound 2D texture is sampled. Every texture of the demo is clamped at
// its edges, so a full-screen quad does not bleed the opposite edge in; the filter is the caller's.
#pragma once

namespace democore {

// WRAP_S and WRAP_T clamped to the edge.
void clampTextureEdges();
// MIN and MAG filter (GL_LINEAR or GL_NEAREST), then both edges clamped.
void setClampedSampling(int filter);

} // namespace democore
