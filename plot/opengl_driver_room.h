#pragma once

#include <cstddef>

// The room in the address space the system's OpenGL driver takes as the
// process's first OpenGL context loads it: 168 MB for the software renderer
// with its compiler (measured on 2 and on 8 CPUs), and a margin. Without
// that room the load fails as if the display had no OpenGL, and with still
// less the toolkit finds no OpenGL configuration and would abort the
// program (OpenGLConfigurationFailureEnd).
inline constexpr std::size_t kOpenGLDriverRoomBytes = std::size_t{192} << 20;
