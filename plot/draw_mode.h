#pragma once

// The mode of a drawing pass, handed to every plot, cascade and axis that
// draws itself: the OpenGL render-mode values, so that a pass can hand the
// mode straight to glRenderMode.
using DrawMode = unsigned int;

inline constexpr DrawMode kDrawRender = 0x1C00;    // GL_RENDER: screen and images
inline constexpr DrawMode kDrawFeedback = 0x1C01;  // GL_FEEDBACK: printing
inline constexpr DrawMode kDrawSelect = 0x1C02;    // GL_SELECT: picking
