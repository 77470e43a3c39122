// developer: what developer mode adds on top of the demo.
//
// The error panel that shows the last load's script and shader errors, the timeline strip along
// the bottom of the window, its GL-free layout, and the GL-free editor that makes it a sync
// editor (its view's zoom and scroll, hit tests, snapping, drags, adds, deletes and taps through
// the one edit history), and the reload on save underneath: the file
// watch over Linux inotify and the scheduler that turns saved files into reloads. The parameter
// panel over Dear ImGui: the Gui (context, input fed from the window, font for the window's
// height, ImGui's OpenGL 2 renderer), the panel's window over the parameter store, the sink its
// edits go to and the tracker that turns widget frames into edits, the gate that keeps the
// developer keys and the strip's pointer from the demo while the panel uses them, and the
// watch over the store's reads that tells which values the scenes read only when they start.
// Stands above
// the scenes, so no scene can reach it, and below the wiring that switches it on. Depends on
// core, window (the GL view, drawing scale and pointer), audio (the waveform's envelope), sync
// (the timeline model), script (the parameter store), editing (the edit history the strip's edits
// go to), resources (fonts), render (the overlay helpers), OpenGL through GLEW, Dear
// ImGui (kept out of these headers) and Linux inotify.
#pragma once

#include "developer/ErrorPanel.h"
#include "developer/FileWatch.h"
#include "developer/GLObjectCount.h"
#include "developer/GLStatsFile.h"
#include "developer/Gui.h"
#include "developer/InitReads.h"
#include "developer/InotifyFileWatch.h"
#include "developer/InputGate.h"
#include "developer/ParamEditSink.h"
#include "developer/ParamEditTracker.h"
#include "developer/ParamPanel.h"
#include "developer/ParamRef.h"
#include "script/ParamValue.h"
#include "developer/ReloadScheduler.h"
#include "developer/StripView.h"
#include "developer/TimelineEditor.h"
#include "developer/TimelineStrip.h"
#include "developer/TimelineStripLayout.h"
