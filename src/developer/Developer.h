// developer: what developer mode adds on top of the demo.
//
// The error panel that shows the last load's script and shader errors, the timeline strip along
// the bottom of the window and its GL-free layout, and the reload on save underneath: the file
// watch over Linux inotify and the scheduler that turns saved files into reloads. Stands above
// the scenes, so no scene can reach it, and below the wiring that switches it on. Depends on
// core, window (the GL view and drawing scale), sync (the timeline model), resources (fonts),
// render (the overlay helpers), OpenGL through GLEW, and Linux inotify.
#pragma once

#include "developer/ErrorPanel.h"
#include "developer/FileWatch.h"
#include "developer/GLObjectCount.h"
#include "developer/GLStatsFile.h"
#include "developer/InotifyFileWatch.h"
#include "developer/ReloadScheduler.h"
#include "developer/TimelineStrip.h"
#include "developer/TimelineStripLayout.h"
