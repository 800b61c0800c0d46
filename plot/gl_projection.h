#pragma once

// The current OpenGL matrices and viewport, and the projection of a point
// through them to window coordinates (x right, y up from the bottom, in
// framebuffer pixels; z the window depth). A GL context must be current.

struct GLMatrices {
    double modelview[16];
    double projection[16];
    int viewport[4];
};

GLMatrices GetGLMatrices();

// False when the matrices cannot project the point.
bool ProjectToWindow(double* winX, double* winY, double* winZ, double x, double y, double z);
