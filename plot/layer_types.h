#pragma once

// What a layer's type says about it: 0 empty; 1 line plots, 2 line plots
// with a cache, 3 a cascade of line plots; 4 contour, 5 contour with a
// cache; 6 and 7 3-D line plots; 8 and 9 3-D contour. Types above 5 are 3-D.

inline constexpr int kLastLayerType2D = 5;

inline bool IsLineLayerType(int type)
{
    return type == 1 || type == 2 || type == 3 || type == 6 || type == 7;
}

inline bool IsContourLayerType2D(int type)
{
    return type == 4 || type == 5;
}

inline bool IsContourLayerType3D(int type)
{
    return type == 8 || type == 9;
}

inline bool IsLayerType3D(int type)
{
    return type > kLastLayerType2D;
}

// Types that switch between plain line plots and a cascade.
inline bool IsCascadableLayerType(int type)
{
    return type == 1 || type == 3;
}
