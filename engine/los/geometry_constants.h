#pragma once
// The detector geometry's own values of pi/2, pi and 2 pi and its degree
// factor: the results it is checked against were computed with these.

inline constexpr double geometry_half_pi = 1.5707963268;
inline constexpr double geometry_pi = 3.1415926536;
inline constexpr double geometry_two_pi = 6.2831853072;
inline constexpr double radians_per_degree = 0.01745329252;
