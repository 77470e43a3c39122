// Scenes: the four parts of the demo and what they share.
//
// A scene derives from Scene (core), reads its tuning from its Params namespace (script), its
// timing from events and trigger lists at the frame's time (sync), and draws with textures,
// shaders, fonts (resources) and the feedback, glow, full-screen and vertex-batch helpers
// (render). The kit gathers what every scene repeats: the look-at camera, the feedback-then-glow
// stage, the fade to black, safe reads of events and trigger lists, a picture renewed at a fixed
// rate of demo time, the ground grid, and the poem lines: their table, their layout on a window
// of any size and their drawing over the flow. Wind particles and timed text lines live beside
// it; each scene keeps its own helper types in a folder named after it.
// Nothing here includes the wiring (System, Demo, Application).
#pragma once

#include "core/Scene.h"
#include "render/NoiseImages.h"
#include "scenes/kit/BlackFade.h"
#include "scenes/kit/FeedbackGlowStage.h"
#include "scenes/kit/RenewalClock.h"
#include "scenes/kit/FrameHold.h"
#include "scenes/kit/LineGrid.h"
#include "scenes/kit/LookAtCamera.h"
#include "scenes/kit/SyncCues.h"
#include "scenes/kit/PoemLayout.h"
#include "scenes/kit/PoemTable.h"
#include "scenes/kit/PoemText.h"
#include "scenes/kit/SceneText.h"
