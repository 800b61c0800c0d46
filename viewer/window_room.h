#pragma once

// The room in the address space that the viewer takes from its window's
// first paint until it shows a run's views. The graphs draw with OpenGL,
// where a machine has no graphics card in the system's software renderer,
// which does not check all of the memory it asks for: under a limit on the
// address space too small for its first frames it ends the viewer by a
// segmentation fault at the window's first paint. The viewer asks for the
// room first, and refuses to start without it.

#include <cstddef>

// The viewer's peak address space showing the first view of a run, less
// the address space it holds just before it makes its window, was 90 MB
// (the shipped sphere_disk_filters run, software OpenGL on 8 CPUs, under
// `ulimit -v 1000000`); a margin for the views that follow.
inline constexpr std::size_t kWindowRoomBytes = std::size_t{128} << 20;

// Throws std::bad_alloc when kWindowRoomBytes of address space cannot be
// reserved now, so that the viewer ends with "Memory allocation error." and
// status 3 (plot/unreportable_failure.h) before its window exists.
void EnsureRoomForTheWindow();
