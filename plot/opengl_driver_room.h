#pragma once

#include <cstddef>

// The room in the address space the system's OpenGL driver takes as the
// process's first OpenGL context loads it: 168 MB for the software renderer
// with its compiler (measured on 2 and on 8 CPUs), and a margin; and a
// stack for each thread the driver starts then (8 MB each by default).
// With room for the load but not for the threads the renderer ends the
// program by a segmentation fault as the context is made; without room for
// the load, the load fails as if the display had no OpenGL, and with still
// less the toolkit finds no OpenGL configuration and would abort the program
// (OpenGLConfigurationFailureEnd).
inline constexpr std::size_t kOpenGLDriverRoomBytes = std::size_t{192} << 20;

// The room above for a driver that starts `driverThreads` threads.
std::size_t OpenGLDriverRoomBytes(int driverThreads);

// What a program does where the address space has not that room as its
// first OpenGL context is to be made.
enum class WithoutRoomForTheOpenGLDriver {
    // Throws std::bad_alloc: the program ends as memory that ran out ends
    // it ("Memory allocation error.", status 3).
    kEndForLackOfMemory,
    // Leaves the driver unloaded: the display server draws the program's
    // OpenGL (indirect rendering), as where the load failed.
    kDrawOnTheDisplayServer,
};
