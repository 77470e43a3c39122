// window: the platform's window and GL context, and the setup dialog before it.
//
// The setup dialog (a toolkit-free model with a GTK 3 front end), the choices it returns
// (WindowSetup, SetupChoice) and the display modes, the SDL2 window with its GL context, key
// state, pointer and typed text, and message boxes, the watch for a display that goes away
// (Xlib's fatal IO error handler), the view of the GL context
// (size, perspective, 2D projections, error check) and the drawing scale: pixel sizes tuned on a
// 768-line window scaled by the window's height, and the line and point factors.
// Depends on core. SDL, GTK, Xlib and GL types stay inside this folder's sources.
#pragma once

#include "window/DisplayMode.h"
#include "window/DisplayModes.h"
#include "window/DisplayWatch.h"
#include "window/DrawingScale.h"
#include "window/GLView.h"
#include "window/GLWindow.h"
#include "window/MessageBox.h"
#include "window/PointerState.h"
#include "window/SetupChoice.h"
#include "window/SetupDialog.h"
#include "window/WindowEvent.h"
#include "window/WindowSetup.h"
