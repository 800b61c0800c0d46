#include "plot/view_3d.h"

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Degrees turned across the whole widget.
constexpr double kTurnAcross = 720.0;
// Radians orbited across the whole widget, and a full turn.
constexpr double kOrbitAcross = 12.566;
constexpr double kFullTurn = 6.28319;
// The eye stops short of the poles.
constexpr double kHighestElevation = 1.555089525;
constexpr double kEyeDistance = 2.0;
// Model units moved across the whole widget.
constexpr double kMoveAcross = 4.0;
// Growth exponent of a scale or zoom across the whole widget.
constexpr double kScaleRate = 10.0;
// Wheel units for an exponent of 1.
constexpr double kWheelUnits = 1000.0;

// Whole degrees, remainder of 360 with the sign of the sum.
double Turned(double degrees, double by)
{
    return double(static_cast<long long>(std::trunc(by + degrees)) % 360);
}

// What a scale or zoom gains for a move of that fraction of the widget.
double Growth(double fraction)
{
    return std::exp(kScaleRate * fraction) - 1.0;
}

// The new value held at 0 or above; the old one when the new is no number.
double Settled(double value, double old)
{
    if (!std::isfinite(value)) {
        return old;
    }
    return value < 0 ? 0.0 : value;
}

}  // namespace

void View3D::Reset()
{
    const int key = keyMode;
    *this = View3D();
    keyMode = key;
}

bool View3D::IsViewKey(int key)
{
    return key == kOrbitKey || key == kMoveKey || key == kScaleKey || key == kZoomKey;
}

void View3D::Drag(int dx, int dy, int width, int height, bool leftButtonAlone)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    const double fx = double(dx) / width;
    const double fy = double(dy) / height;
    if (leftButtonAlone) {
        switch (keyMode) {
        case kNoKey:
            rotation[0] = Turned(rotation[0], fy * kTurnAcross);
            rotation[2] = Turned(rotation[2], fx * kTurnAcross);
            break;
        case kOrbitKey:
            azimuth += fx * kOrbitAcross;
            if (azimuth > kFullTurn) {
                azimuth -= kFullTurn;
            } else if (azimuth < -kFullTurn) {
                azimuth += kFullTurn;
            }
            elevation = std::fmax(-kHighestElevation, std::fmin(kHighestElevation, elevation + fy * kOrbitAcross));
            eye = {kEyeDistance * std::sin(azimuth), kEyeDistance * std::sin(elevation),
                   kEyeDistance * std::cos(azimuth) * std::cos(elevation)};
            break;
        case kMoveKey:
            translation[0] += fx * kMoveAcross;
            translation[1] -= fy * kMoveAcross;
            break;
        case kScaleKey:
            scale[0] = Settled(scale[0] + Growth(fx), scale[0]);
            scale[2] = Settled(scale[2] - Growth(fy), scale[2]);
            break;
        case kZoomKey:
            zoom = Settled(zoom - Growth(fy), zoom);
            break;
        default:
            break;
        }
    } else if (keyMode == kNoKey) {
        rotation[1] = Turned(rotation[1], fx * kTurnAcross);
    } else if (keyMode == kScaleKey) {
        scale[1] = Settled(scale[1] - Growth(fy), scale[1]);
    }
}

void View3D::Wheel(int delta)
{
    zoom = Settled(zoom + std::exp(delta / kWheelUnits) - 1.0, zoom);
}

void View3D::ApplyTransform() const
{
    glTranslated(translation[0], translation[1], translation[2]);
    gluLookAt(eye[0], eye[1], eye[2], 0.0, 0.0, 0.0, up[0], up[1], up[2]);
    glRotated(rotation[0] - 90.0, 1.0, 0.0, 0.0);
    glRotated(rotation[1], 0.0, 1.0, 0.0);
    glRotated(rotation[2], 0.0, 0.0, 1.0);
    glScaled(scale[0] * zoom, scale[1] * zoom, scale[2] * zoom);
}
