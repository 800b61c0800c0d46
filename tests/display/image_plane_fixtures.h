#pragma once

// Detectors and pixel positions for the image-plane tests, as a run
// reports them: positions (p, q) on the image plane, one per pixel.

#include "display/image_plane_cells.h"
#include "display/image_plane_model.h"
#include "display/image_plane_plot_wgt.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

namespace didevod::test {

// A rectangle of columns x rows pixels with spacings 1, row by row, the
// first pixel at the largest x as a run places it.
inline std::vector<ImagePlanePoint> RectanglePositions(int columns, int rows)
{
    std::vector<ImagePlanePoint> pq;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            pq.push_back({-double(column), double(row)});
        }
    }
    return pq;
}

inline ImagePlaneDetector Rectangle(int columns, int rows)
{
    return ImagePlaneDetector{columns, rows, 1.0, 1.0, 0, 0};
}

// A disk of `radii` radial and `angles` angular pixels, radial spacing 0.5.
inline ImagePlaneDetector Disk(int radii, int angles, int symmetric = 0)
{
    return ImagePlaneDetector{radii, angles, 0.5, 0.1, 1, symmetric};
}

// A symmetric disk's pixels: the centre, then one a ring straight above it.
inline std::vector<ImagePlanePoint> DiskPositions(int count)
{
    std::vector<ImagePlanePoint> pq;
    for (int k = 0; k < count; ++k) {
        pq.push_back({0.0, 0.5 * k});
    }
    return pq;
}

// A whole disk's pixels as a run lists them: the centre, then ring by ring
// from the top anticlockwise.
inline std::vector<ImagePlanePoint> WholeDiskPositions(int radii, int angles)
{
    std::vector<ImagePlanePoint> pq{{0.0, 0.0}};
    pq.reserve(1 + std::size_t(radii - 1) * std::size_t(angles));
    for (int ring = 1; ring < radii; ++ring) {
        for (int m = 0; m < angles; ++m) {
            const double angle = std::numbers::pi / 2 + 2 * std::numbers::pi * m / angles;
            pq.push_back({0.5 * ring * std::cos(angle), 0.5 * ring * std::sin(angle)});
        }
    }
    return pq;
}

// A build of cells that nothing stops.
inline const std::atomic<bool> kBuildNotStopped{false};

inline ImagePlaneCells BuildCells(const ImagePlaneDetector& detector, const std::vector<ImagePlanePoint>& pq)
{
    return ImagePlaneCells::Build(detector, pq, kBuildNotStopped);
}

// The model's cells of the positions, as the plot sets them once built.
inline void SetPositions(ImagePlaneModel& model, const std::vector<ImagePlanePoint>& pq)
{
    model.AwaitCells();
    model.SetCells(BuildCells(model.GetDetector(), pq));
}

// A model with the detector, N pixels and the positions set.
inline void Prepare(ImagePlaneModel& model, const ImagePlaneDetector& detector, int pixels,
                    const std::vector<ImagePlanePoint>& pq)
{
    model.SetDetector(detector);
    model.SetPixelCount(pixels);
    SetPositions(model, pq);
}

// Handles events until the plot has taken the cells of its positions; false
// when it has not within `ms`.
inline bool WaitForCells(const ImagePlanePlotWgt& plane, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (plane.GetModel().AreCellsAwaited() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !plane.GetModel().AreCellsAwaited();
}

// The plot's positions, their cells taken.
inline void ShowPositions(ImagePlanePlotWgt& plane, const std::vector<ImagePlanePoint>& pq)
{
    plane.SetPixelPositions(pq);
    WaitForCells(plane);
}

}  // namespace didevod::test
