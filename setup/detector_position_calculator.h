#pragma once

// Turns the stored detector settings into points of the simulation's
// coordinates: the detector centre, the direction it looks in and the
// outline of its rectangular image, one point per pixel boundary. The 3-D
// view draws the detector and its viewing volume from them. Every
// calculation reads the current parameter set again, so the outline follows
// what is stored, not what a page shows unsaved.

#include "plot/vector3d.h"

#include <vector>

class MainWindowServices;

class DetectorPositionCalculator {
public:
    explicit DetectorPositionCalculator(MainWindowServices& mainWindow);
    virtual ~DetectorPositionCalculator() = default;

    // Recomputes everything. False, with the four edges empty, when no image
    // plane can be formed: the detector sits on the centre of projection, the
    // vertical axis lies along the line of sight, or the stored size or pixel
    // counts cannot describe an image.
    virtual bool CalculateDetectorEdges();
    // The detector centre D and the unit direction d from D towards the centre of projection.
    virtual void CalculatePositionAndDirection();
    // The image plane's "up": the part of the chosen axis perpendicular to d, normalised.
    virtual VVector3D GetImagePlaneVertical() const;
    // D + s·u + t·w.
    virtual VVector3D GetImagePlanePoint(const VVector3D& u, const VVector3D& w, double s, double t) const;
    // Empties the four edges; D and d stay.
    virtual void Clear();

    // Points in order of increasing coordinate along each edge: the bottom and
    // top edges run from the left edge to the right one, the left and right
    // edges from the bottom to the top.
    std::vector<VVector3D> GetBottomEdge() const { return bottomEdge_; }
    std::vector<VVector3D> GetTopEdge() const { return topEdge_; }
    std::vector<VVector3D> GetLeftEdge() const { return leftEdge_; }
    std::vector<VVector3D> GetRightEdge() const { return rightEdge_; }
    VVector3D GetViewDirection() const { return VVector3D(direction_.x(), direction_.y(), direction_.z()); }
    VVector3D GetDetectorCenter() const { return VVector3D(center_.x(), center_.y(), center_.z()); }

private:
    MainWindowServices& mainWindow_;
    VVector3D center_;
    VVector3D direction_;
    std::vector<VVector3D> bottomEdge_;
    std::vector<VVector3D> topEdge_;
    std::vector<VVector3D> leftEdge_;
    std::vector<VVector3D> rightEdge_;
};
