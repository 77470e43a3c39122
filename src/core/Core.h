// core: the floor every folder stands on, and that stands on nothing of ours.
//
// The log file, the file utilities (directory listing, line reading, paths with either
// separator, the write through a temporary file), the number and token readers that the script,
// font and mesh formats share and the shortest text of a number, the data paths and the data
// location (which data set a run uses and where its log goes), the command-line readers the
// programs share (with the table of their text options), the last load's problems, frame and
// step times, the signal watch (SIGINT, SIGTERM, SIGHUP read between frames), the version, the
// developer key codes, and the two interfaces the wiring fills in: Scene (what the timeline drives) and Track
// (the music the clock follows). Depends on the C++ standard library and POSIX (the data
// location's write test, the temporary file, signals). Its math library (core/math) stands one step up;
// see its own front door, DemoMath.h.
#pragma once

#include "core/ArgumentReader.h"
#include "core/ArgumentValues.h"
#include "core/DataLocation.h"
#include "core/DataPaths.h"
#include "core/FileUtils.h"
#include "core/FrameTimes.h"
#include "core/Interruption.h"
#include "core/LoadProblems.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/StepTimes.h"
#include "core/TextLines.h"
#include "core/TextOptionTable.h"
#include "core/TextParse.h"
#include "core/Track.h"
#include "core/Version.h"
#include "core/VirtualKeys.h"
