#pragma once

#include "plot/opengl_driver_room.h"

// The software OpenGL driver of X servers without a graphics card (Mesa's
// llvmpipe, Mesa 22.3: lp_screen.c, lp_rast.c, lp_setup.c) starts its
// threads once for the process's life, as the process's first OpenGL
// context is made: LP_NUM_THREADS rasterizer threads (by default one a CPU
// of the process's affinity mask where it has more than one, none
// otherwise; at most 32), as many compute workers and one writer of its
// shader cache. A rasterizer thread the system refuses then (under a limit
// on the user's processes or on the address space) ends the driver's starts
// of rasterizer threads, but every frame still waits until as many
// rasterizers as asked for have drawn it:
// the first frame a window composes with OpenGL (a graph's, in
// QRhi::endFrame) waits for ever. With none asked for, the driver draws on
// the thread that draws.
//
// FitOpenGLDriverThreads makes the process's first OpenGL context after
// finding how many threads the system gives (ThreadsTheSystemGives), with
// the driver told how many rasterizer threads to ask for: the user's number
// where it fits beside a few of the program's own threads, else as many as
// fit (where the user set none, as many as the driver's default where they
// fit). The setting is back as it was once the context is made (programs
// started later find their own). Each rasterizer thread names itself
// "llvmpipe-N" as it starts; the driver's compute workers are unnamed and
// its cache's writer is missing where the cache cannot be written, so that
// only the names tell a refused rasterizer thread. Returns false when the
// software rasterizer has fewer rasterizer threads than it asked for (the
// system refused one, another process of the user having taken the room
// meanwhile): no frame of it could end. True too where no context can be
// made, or it is another driver's: the program finds that out for itself.
// Where the address space has not the room the driver takes with those
// threads (OpenGLDriverRoomBytes), the program ends or has the display server
// draw as `withoutRoom` says; where the toolkit would still abort the program
// for want of that room, it ends as memory that ran out ends it
// (OpenGLConfigurationFailureEnd).
bool FitOpenGLDriverThreads(WithoutRoomForTheOpenGLDriver withoutRoom);
