#pragma once

// The 3-D view of the line-of-sight window: the plasma target as a
// translucent body painted with one simulation variable, the detector plane
// with the pixel lines of the portion that is computed, and either the
// detector's viewing volume (orthographic projection) or the backlighter and
// the chosen lines of sight (point projections). It keeps the 3-D graph's
// camera and navigation and replaces its drawing.
//
// Coordinates: the target's mesh is in the simulation file's length unit
// (centimetres, or metres when the hydro-variable settings say so); detector,
// centre of projection, backlighter and the engine's line-of-sight end
// points are in centimetres. World points are multiplied by the view scale
// s (view units per centimetre) and the global factor g; the target is drawn
// centred on the origin and everything else is shifted by the same amount.
//
// The window prepares a scene in this order: SetGeometryKind, SetProjection,
// MapLOSButtonsToIndices (point projections), SetTargetBox,
// ComputeTargetSize, SetImagePlot and SetCoarseImagePlot,
// BuildDisplayLists, SetLoaded(true), update. Nothing is drawn before the
// view is loaded; hiding the view resets it.

#include "plot/graph_widget_3d.h"
#include "plot/vector3d.h"
#include "setup/los_view_3d.h"

#include <QColor>
#include <QMap>

#include <memory>
#include <vector>

class DetectorPositionCalculator;
class ImageContourPlot;
class LOSDetectorDlgImpl;
class MainWindowServices;
class WorkspaceRunParams;
struct GLUquadric;

class Image3DWgt : public VGLGraphWidget3D, public LosView3D {
    Q_OBJECT

public:
    // Line-of-sight modes: 1 to 9 one line by its number, then these.
    static constexpr int kCornersMode = 10;      // lines 3, 5, 7, 9
    static constexpr int kEdgeCentresMode = 11;  // lines 2, 4, 6, 8
    static constexpr int kAllLinesMode = 12;     // lines 1 to 9
    static constexpr int kNoLinesMode = 13;      // no line (as every other value)

    // The view reads the workspace's current parameter set, the engine and
    // the detector through the main window.
    Image3DWgt(QWidget* parent, MainWindowServices& mainWindow, const char* name = nullptr);
    ~Image3DWgt() override;

    // ---- The state the window writes
    // The target box in mesh units: upper corner U and lower corner L.
    void SetTargetBox(const VVector3D& upper, const VVector3D& lower);
    VVector3D GetUpperCorner() const { return upper_; }
    VVector3D GetLowerCorner() const { return lower_; }
    // 0 orthographic, 1 point projection with a uniform backlighter, 2 with a
    // distributed backlighter, 3 spherical crystal.
    void SetProjection(int projection) { projection_ = projection; }
    int GetProjection() const { return projection_; }
    void SetLOSMode(int mode) { losMode_ = mode; }
    int GetLOSMode() const { return losMode_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    bool IsLoaded() const { return loaded_; }

    // ---- Scene preparation
    // 1 planar, 2 cylindrical, 3 spherical (one-dimensional), 4 Cartesian XY,
    // 5 cylindrical RZ; sets g to 1 for kinds 2 and 3 and to 2 otherwise.
    virtual void SetGeometryKind(int kind);
    int GetGeometryKind() const { return geometryKind_; }
    // The relative sizes X, Y, Z (the largest 1) and the view scale s from
    // the target box. False, after the warning "The plasma target has zero
    // size.", when the box has no extent.
    virtual bool ComputeTargetSize();
    // The view takes the plot (none allowed) and deletes the one it held.
    virtual void SetImagePlot(ImageContourPlot* plot);
    virtual void SetCoarseImagePlot(ImageContourPlot* plot);
    ImageContourPlot* GetImagePlot() const { return imagePlot_; }
    ImageContourPlot* GetCoarseImagePlot() const { return coarsePlot_; }
    // Compiles the painted target of the planar kinds (1 and 4) and the
    // coarse images of the other sectors; kept and rebuilt when the GL
    // context is made anew.
    virtual void BuildDisplayLists();
    // The engine index of each of the nine reference lines from the
    // detector's pixel counts.
    virtual void MapLOSButtonsToIndices();
    // The camera, the scene and the colours of the lines go back to those of
    // a new view; the plots, lists, calculator and dialog are released.
    virtual void ResetView();

    // ---- What the image plot and the tests read
    // g X, the width of the drawn target.
    virtual double GetTargetWidth() const;
    // g Y for kinds 1 and 4, g Z for the others.
    virtual double GetTargetHeight() const;
    double GetRelativeX() const { return sizeX_; }
    double GetRelativeY() const { return sizeY_; }
    double GetRelativeZ() const { return sizeZ_; }
    double GetViewScale() const { return viewScale_; }
    // The engine index (from 1) of a reference line 1 .. 9; 0 when unmapped.
    int GetLineIndex(int number) const { return lineIndices_.value(number, 0); }
    QColor GetLineColor(int number) const { return lineColors_.value(number); }
    // The radius, in view units, of the sphere drawn at the backlighter.
    virtual double BacklighterSphereRadius() const;
    // The opacity of the viewing volume: (100 - transparency) / 100.
    static double ViewVolumeAlpha();
    // The global factor g shared by all views.
    static double GlobalFactor();
    // The reference lines a line-of-sight mode draws.
    static std::vector<int> LinesOfMode(int mode);

    // Sets the clear colour to the background colour only.
    void ResetLayers() override;

    // ---- The settings dialog
    int DisplayMode() const override { return projection_; }
    // Takes the dialog's background (and, for projection 0, the viewing
    // volume's colour and transparency) into the shared settings; redraws.
    void ApplyViewSettings(const LOSDetectorDlgImpl& dialog) override;

protected:
    // The perspective: field of view in degrees and the near plane; the
    // camera's distance from the scene along -z; all in view units.
    static constexpr double kFieldOfView = 28.0;
    static constexpr double kNearPlane = 4.0;
    static constexpr double kCameraDistance = 10.0;

    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void hideEvent(QHideEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The whole scene, in render mode; the GL context current.
    void DrawScene(DrawMode mode) override;

    // ---- Parts of the scene
    // Pushes the model-view matrix and sets the camera's transform with the
    // given tilt about x (-90 degrees for this view, 0 for the crystal view).
    void BeginScene(double tiltDegrees) const;
    // Pops the matrix and flushes.
    static void EndScene();
    // Blending by source alpha with depth writes off, for the translucent
    // parts; EndTranslucent restores both.
    static void BeginTranslucent();
    static void EndTranslucent();
    virtual void DrawTarget();
    virtual void DrawTargetBox();
    virtual void DrawTargetCylinder();
    virtual void DrawTargetSphere();
    virtual void DrawImageOnTarget();
    // Placement 0 the face z = +gZ/2, 1 the face z = -gZ/2, 2 both, 3 z = 0.
    virtual void DrawImageFaces(ImageContourPlot* plot, int placement);
    virtual void DrawDetector();
    virtual void DrawViewVolume();
    virtual void DrawBacklighter();
    virtual void DrawLinesOfSight();
    // The translation that centres the detector, lines, backlighter and
    // viewing volume on the drawn target; it stays for the rest of the scene.
    virtual void CentreOnTarget();
    // Three axes along the target box from its lower corner, in the frame of
    // the file (after CentreOnTarget), labelled with the box's corner and
    // ends in centimetres.
    virtual void DrawAxes();
    // DrawAxes in the frame CentreOnTarget sets, leaving the matrix as it was.
    void DrawAxesOfFile();

    // False, after the warning, when the target box has no extent.
    virtual bool CheckTargetSize();
    // The computed fractions (a0, a1) along the columns and (b0, b1) along
    // the rows of the detector's portion to compute.
    virtual void GetComputedPortion(double& a0, double& a1, double& b0, double& b1) const;
    virtual void CreatePositionCalculator();

    // ---- Shared with the crystal view
    MainWindowServices& MainWindow() const { return mainWindow_; }
    WorkspaceRunParams& CurrentParams() const;
    bool IsPositionInMetres() const;
    // b: 100 when the mesh is in metres, else 1.
    double MeshUnitFactor() const { return IsPositionInMetres() ? 100.0 : 1.0; }
    void SetRelativeSize(double x, double y, double z);
    void SetViewScale(double scale) { viewScale_ = scale; }
    GLUquadric* Quadric() const { return quadric_; }
    DetectorPositionCalculator* PositionCalculator() const { return calculator_.get(); }
    // The GL list names of the target and the coarse sectors (0 = none).
    unsigned TargetList() const { return targetList_; }
    // Deletes a list when it exists (the context current) and clears its name.
    void DeleteList(unsigned& list);
    // The lists lost with their context: names cleared, nothing deleted.
    virtual void ForgetLists();
    // The engine's line of sight (index, m) scaled by s g: P to Q, and P to
    // R for the crystal projection; false when the engine refuses.
    bool FetchLineOfSight(int index, int m, VVector3D& p, VVector3D& q, VVector3D& r) const;

private:
    // The perspective of the view for the widget's aspect ratio.
    void SetPerspective();
    void ReleasePlot(ImageContourPlot*& plot);
    // One quad and the pixel lines of the detector, scaled by s g.
    void DrawDetectorOutline(const std::vector<VVector3D>& a, const std::vector<VVector3D>& b,
                             const std::vector<VVector3D>& c, const std::vector<VVector3D>& d);
    int SegmentsPerLine() const;

    MainWindowServices& mainWindow_;
    VVector3D upper_;
    VVector3D lower_;
    ImageContourPlot* imagePlot_ = nullptr;
    ImageContourPlot* coarsePlot_ = nullptr;
    std::unique_ptr<DetectorPositionCalculator> calculator_;
    double sizeX_ = 1.0;
    double sizeY_ = 1.0;
    double sizeZ_ = 1.0;
    double viewScale_ = 1.0;
    int geometryKind_ = 1;
    bool loaded_ = false;
    int projection_ = 0;
    GLUquadric* quadric_ = nullptr;
    int losMode_ = 1;
    QMap<int, QColor> lineColors_;
    QMap<int, int> lineIndices_;
    unsigned targetList_ = 0;
    unsigned coarseList_ = 0;
    LOSDetectorDlgImpl* settingsDialog_ = nullptr;
};
