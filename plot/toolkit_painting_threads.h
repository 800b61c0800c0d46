#pragma once

#include "plot/opengl_driver_room.h"

// Qt's raster painting hands the pieces of a large fill or blend, and Qt's
// images the pieces of a large conversion or smooth scaling, to Qt's global
// thread pool, and the painting thread (a window's) waits until every piece
// has run (Qt 6.4: qdrawhelper.cpp, qimage_conversions.cpp, qimagescale.cpp).
// The pool starts a thread when none of its own is idle, and ends an idle
// one after 30 s. A thread the system refuses then (under a limit on the
// user's processes or on the address space) is lost with its piece, as Qt
// only warns "QThread::start: Thread creation error": the window's thread
// waits for ever, and so does the application's end, which waits for every
// thread of the pool.
//
// KeepToolkitPaintingThreads starts the pool's threads once, before the
// program's first window, and keeps them for the program's life: from then
// on the pool never asks the system for a thread, and every piece runs on a
// thread it has. Each thread is asked for only after a thread of our own has
// started in its place (StartThread) and has been released by the system, so
// the pool is never refused one; the first refusal ends the starts, and the
// pool keeps to the threads it got. Another process may still take the
// room a thread of ours left before the pool's own start: Qt then only
// warns, and the pool counts a thread that never runs, which its end waits
// for for ever. Returns how many threads the pool got (with none, no large
// paint could end) and whether it holds such a thread.
struct KeptPaintingThreads {
    int started = 0;
    bool oneRefused = false;
};
KeptPaintingThreads KeepToolkitPaintingThreads();

// For a program about to show its windows: keeps the toolkit's painting
// threads and then fits the OpenGL driver's to what is left
// (FitOpenGLDriverThreads), or says "Unable to start the painting thread."
// on standard error and returns false when the system gives none, as the
// program cannot paint, or "Unable to start the OpenGL driver thread." when
// the driver could not start its own, as no graph could be drawn. The
// program then ends with kNoPaintingThreadStatus, as one ends whose failure
// leaves it nothing to do. Without room in the address space for the OpenGL
// driver, the program ends or goes on as `withoutRoom` says. When the pool holds
// a thread the system refused, the program says so and ends here at once:
// the application's end would wait for that thread for ever.
bool PrepareWindowPainting(WithoutRoomForTheOpenGLDriver withoutRoom);
inline constexpr int kNoPaintingThreadStatus = 3;
