#pragma once

// The OpenGL set-up every graph draws in: a compatibility-profile context
// (fixed-function pipeline: immediate mode, client vertex arrays, select
// and feedback render modes, line stipple and user clip planes), and the
// state a pass starts from.

#include <QSurfaceFormat>

// Compatibility profile, version 2.1: the driver gives its highest
// compatibility version, and every fixed-function call stays available.
QSurfaceFormat GraphSurfaceFormat();

// Puts the current context back into plain fixed-function state, whatever a
// QPainter or other code left behind: no shader program or buffer objects,
// no client arrays, texturing, blending, depth test, stipple or clip planes,
// identity matrices, render mode GL_RENDER. A context must be current.
void ResetFixedFunctionState();

// Clip planes 0 to 3 keep only the normalised square [-0.5, 0.5]^2 in which
// layers place their plots.
void EnableSquareClipPlanes();
void DisableSquareClipPlanes();

// The cross that marks a picked point at (x, y) of a layer's square, in the
// current colour: arms 15 pixels long for a widget of width x height
// pixels, two pixels wide, in front of the curves. The line width is kept.
void DrawPickedPointCross(double x, double y, int width, int height);
