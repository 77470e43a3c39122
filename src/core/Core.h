// core: the floor every folder stands on, and that stands on nothing of ours.
//
// The log file, the file utilities (directory listing, line reading, paths with either
// separator), the number and token readers that the script, font and mesh formats share, the
// data paths, and the two interfaces the wiring fills in: Scene (what the timeline drives) and
// Track (the music the clock follows). Depends on the C++ standard library only. Its math
// library (core/math) stands one step up and uses only this floor and OpenGL's colour calls.
#pragma once

#include "core/DataPaths.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/TextParse.h"
#include "core/Track.h"
#include "core/VirtualKeys.h"
