#pragma once

// The camera of a 3-D graph and how the mouse, the wheel and the keys move
// it. The model-view transform is, in this order: translate by the
// translation; look from the eye at the origin with the up vector; turn by
// rotation x - 90 about x, rotation y about y, rotation z about z (degrees);
// scale by scale * zoom per axis.
//
// A drag with the left button alone acts by the key held:
//   none  turns about x (vertical moves) and z (horizontal moves), two full
//         turns across the widget, in whole degrees (the fraction of each
//         move is dropped), wrapped to the remainder of 360 with the sign of
//         the sum;
//   E     orbits the eye: azimuth (radians, wrapped at 2 pi) and elevation
//         (held within +-1.555089525) at distance 2;
//   M     moves the model, 4 units across the widget;
//   S     scales x (horizontal moves) and z (vertical moves);
//   Z     zooms (vertical moves).
// A drag with other buttons turns about y (no key) or scales y (S). Scales
// and zoom go up by e^(10 d) - 1 for a move of d widget widths or heights
// and never below 0. The wheel adds e^(delta / 1000) - 1 to the zoom (120
// per notch).

#include <array>

struct View3D {
    // Keys that give drags their meaning (Qt key codes of E, M, S and Z).
    static constexpr int kNoKey = 0;
    static constexpr int kOrbitKey = 69;
    static constexpr int kMoveKey = 77;
    static constexpr int kScaleKey = 83;
    static constexpr int kZoomKey = 90;

    std::array<double, 3> eye{0, 0, 2};
    std::array<double, 3> up{0, 1, 0};
    double azimuth = 0.0;
    double elevation = 0.0;
    std::array<double, 3> translation{0, 0, 0};
    std::array<double, 3> rotation{15, 0, 15};
    int keyMode = kNoKey;
    std::array<double, 3> scale{1, 1, 1};
    double zoom = 1.0;

    // The view of a new graph, keeping the key mode.
    void Reset();
    // A drag of (dx, dy) pixels in a widget of width x height pixels;
    // nothing for a widget without area.
    void Drag(int dx, int dy, int width, int height, bool leftButtonAlone);
    void Wheel(int delta);
    // Multiplies the current GL matrix by the model-view transform.
    void ApplyTransform() const;

    static bool IsViewKey(int key);
};
