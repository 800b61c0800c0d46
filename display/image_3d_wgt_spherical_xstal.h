#pragma once

// The 3-D view of the line-of-sight window for a spherical-crystal
// projection: the target, detector and lines of sight of the plain view,
// drawn in the frame of the crystal, with the Rowland circle, the crystal as
// a small patch of its sphere and the source point of the crystal geometry.
//
// Frame: centimetres are turned about z by the Bragg angle and shifted so
// that the centre of the Rowland circle is the origin, then multiplied by
// s g with s = 2 / R (R the crystal radius), so the Rowland circle (radius
// R / 2) is drawn with radius g.

#include "display/image_3d_wgt.h"

#include <array>
#include <vector>

class Image3DWgtSphericalXstal : public Image3DWgt {
    Q_OBJECT

public:
    using Point = std::array<double, 3>;

    Image3DWgtSphericalXstal(QWidget* parent, MainWindowServices& mainWindow, const char* name = nullptr);
    ~Image3DWgtSphericalXstal() override;

    // The four points of the crystal geometry from the engine, in
    // centimetres, once the engine has prepared a crystal projection: the
    // centre O of the Rowland circle, the reflection point Pc, the centre of
    // curvature Pk and the source point Pb. Kept when the engine refuses.
    virtual void FetchCrystalGeometry();
    Point GetRowlandCentre() const { return rowlandCentre_; }
    Point GetReflectionPoint() const { return reflectionPoint_; }
    Point GetCurvatureCentre() const { return curvatureCentre_; }
    Point GetSourcePoint() const { return sourcePoint_; }

    // s = 2 / R, and X, Y, Z the target's extents in view units (before g).
    // False after a warning when the box has no extent or the crystal radius
    // is not above 0.
    bool ComputeTargetSize() override;
    // The plain view's target lists, then the crystal patch.
    void BuildDisplayLists() override;
    // The plain view's reset, and the crystal patch released.
    void ResetView() override;
    // The source sphere: at least 1 / (50 s) centimetres.
    double BacklighterSphereRadius() const override;

public slots:
    // Eye (0, 0, 2), up (0, 1, 0), no pan, no turn, scales 1; the next
    // drawing fits the zoom and pan to the scene (FitViewToScene).
    void InitMovement() override;

protected:
    void DrawScene(DrawMode mode) override;
    void DrawDetector() override;
    void DrawTarget() override;
    void DrawLinesOfSight() override;
    // The crystal frame: turn by the Bragg angle about z, shift by -s g O.
    void CentreOnTarget() override;
    void ForgetLists() override;

    virtual void DrawSource();
    virtual void DrawCrystalList();
    // The patch of the crystal's sphere around its reflection point.
    virtual void DrawCrystal();
    // The crystal frame, then the target at its own centre (kind 4) or
    // raised by half its height.
    virtual void PlaceTarget();

private:
    // The Rowland circle's extremes, the target box's corners, the source,
    // the reflection point, the detector's edges and the ends of the chosen
    // lines of sight, as the scene draws them turned by the view (the GL
    // context current).
    std::vector<VVector3D> TurnedScenePoints();
    // A new scene, or the first: zoom and pan so that all of it shows (the
    // target far along the rays included); the user's zoom and pan stay
    // while the scene is the same.
    void FitViewToScene();
    double BraggAngle() const;
    double CrystalRadius() const;
    void DrawRowlandCircle();

    Point rowlandCentre_{};
    Point reflectionPoint_{};
    Point curvatureCentre_{};
    Point sourcePoint_{};
    unsigned crystalList_ = 0;
    // The scene points the view was last fitted to.
    std::vector<double> fittedScene_;
};
