// Primitives: a small library of immediate-mode shapes (textured rectangles, wire and solid
// cubes and spheres, a dashed line, a 3D lattice). Each uses the colour, texture and transform
// the caller left unless its comment says otherwise.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector3.h"

#include <string>

namespace democore {

// In the unit square, the texture name as a quad centred on (x, y), size wide (as a fraction of
// the frame width; the height follows the image and the view's aspect ratio). d is the image's
// height when heightOnly, else its larger side. Leaves the depth test off and depth writes on.
void drawTextureCentered(const std::string& name, float x, float y, float size, bool heightOnly);

// In the current projection, a textured quad from position (x, y) to (x + width, y + height).
void drawTexturedRect(const demomath::Vector3& position, float width, float height);

// The 12 edges of the cube [-h, h]^3 (optionally moved to center).
void drawWireCube(float halfSize);
void drawWireCube(const demomath::Vector3& center, float halfSize);

// The 6 faces of [-h, h]^3 in colour, top, bottom, back, front, right, left; cornerNormals gives
// each corner a normal pointing away from the centre instead of one per face.
void drawCube(const demomath::Color3& color, float halfSize, bool textured, bool cornerNormals);
void drawCube(const demomath::Vector3& center, const demomath::Color3& color, float halfSize, bool textured,
              bool cornerNormals);

// meridians circles of segments points, turned about y by pi/meridians each.
void drawWireSphere(float radius, int segments, int meridians);
// One triangle strip between each pair of neighbouring meridian circles; positions only.
void drawSphere(float radius, int segments, int meridians);
void drawSphere(const demomath::Vector3& center, float radius, int segments, int meridians);

// Dashes of period·dashFraction every period along from -> to (whole periods only).
void drawDashedLine(const demomath::Vector3& from, const demomath::Vector3& to, float period, float dashFraction);

// A grid of countX x countY x countZ points spanning ±size around center; the inner points are
// joined to their next neighbours along x, y and z.
void drawLattice(float sizeX, float sizeY, float sizeZ, int countX, int countY, int countZ,
                 const demomath::Vector3& center);

} // namespace democore
