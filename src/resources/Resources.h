// resources: what the demo loads from data/ and hands to GL.
//
// Images (decoded with TurboJPEG and libpng) and textures with their script settings and how
// they are sampled, render targets and the framebuffer objects behind them, shader programs,
// bitmap fonts, OBJ meshes with materials and lights, and the script blocks that describe them.
// Depends on core, core/math, window (the GL view and error check) and script (the block reader).
// The decoders' types stay inside this folder.
#pragma once

#include "resources/FBOManager.h"
#include "resources/Font.h"
#include "resources/FontManager.h"
#include "resources/Image.h"
#include "resources/MeshManager.h"
#include "resources/ResourceBlocks.h"
#include "resources/Shader.h"
#include "resources/ShaderManager.h"
#include "resources/TextureManager.h"
#include "resources/TextureSampling.h"
