// render: the drawing toolkit the scenes build their frames with.
//
// The glow chain over the post-processing targets, the feedback flow effect, full-screen and
// camera helpers, primitives and the ground grid, vertex batches, the cube-map capture, the
// film-grain image list and the debug overlay. Depends on core, core/math, window (the GL view and drawing
// scale), resources, and OpenGL through GLEW and GLU.
#pragma once

#include "render/CubeMapRenderer.h"
#include "render/DebugOverlay.h"
#include "render/DrawHelpers.h"
#include "render/FeedbackEffect.h"
#include "render/GroundGrid.h"
#include "render/NoiseImages.h"
#include "render/PostProcess.h"
#include "render/Primitives.h"
#include "render/VertexBatch.h"
