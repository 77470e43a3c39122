// core/math: the demo's math library (namespace demomath), one step above the floor.
//
// Plain float value types (Vector3, Color3, Color4, Range, Matrix3), the C library random
// generator every generated shape depends on and a Mersenne Twister, smooth and linear steps,
// the view frustum, and the curves (linear, Bezier, Catmull-Rom) with arc-length resampling.
// Depends on core and, for the colour and frustum reads, on OpenGL.
#pragma once

#include "core/math/BezierCurve.h"
#include "core/math/CatmullRomCurve.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Frustum.h"
#include "core/math/LinearCurve.h"
#include "core/math/MathUtils.h"
#include "core/math/Matrix3.h"
#include "core/math/MersenneTwister.h"
#include "core/math/Range.h"
#include "core/math/Vector3.h"
