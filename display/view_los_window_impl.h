#pragma once

// The line-of-sight window "Detector-Target Orientation": the viewing
// geometry of the workspace being edited in a 3-D view that turns with the
// mouse. The target (planar, cylindrical, spherical, XY with its repeating
// sectors, or RZ) is painted translucent with one simulation variable at
// one time; the detector, and either its viewing volume or the backlighter
// and the chosen reference lines of sight, are drawn around it. A
// spherical-crystal projection is shown in the crystal view, every other
// projection in the plain view.
//
// The window reads the workspace's current parameter set and the
// simulation file's description through the main window, and hands the
// engine the simulation file, the detector and the backlighter so that the
// engine computes the lines of sight. Every read goes through the main
// window's engine queries, which read off the window's thread while its
// events go on; the Display menu refuses to show the window during a run.
// A selection is shown as one draw (SelectionDraws), the latest selection
// made during it after it. A read the engine refuses or that was stopped
// (its dialog's Cancel, this window's close, another window's read) keeps
// the scene the view shows; a stopped one puts the time and variable lists
// back to the scene's. At most 30000 elements are painted: a larger mesh gives
// "Too many zones to show contour plot." once per show and an unpainted
// target.

#include "display/coarse_sector_grid.h"
#include "display/hydro_mesh.h"
#include "display/los_selection.h"
#include "display/los_target_mesh.h"
#include "display/selection_draws.h"
#include "display/view_los_window.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

class HydrocodeFileData;
class HydrocodeVarsRunParams;
class Image3DWgt;
class Image3DWgtSphericalXstal;
class MainWindowServices;

class ViewLOSWindowImpl : public ViewLOSWindow {
    Q_OBJECT

public:
    ViewLOSWindowImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name = "view LOS",
                      Qt::WindowFlags flags = Qt::Window);
    ~ViewLOSWindowImpl() override;

    // Commits the page shown, reads the simulation file's description when
    // not yet read, loads the geometry, rebuilds the mesh and both lists
    // (the centre line only) and shows the window drawn with the first
    // variable at the first time. A window destroyed meanwhile stops its
    // read and the show.
    virtual void ShowWindow();

    // The view shown: the crystal view for projection 3, else the plain view.
    Image3DWgt* GetCurrentView() const { return currentView_; }
    Image3DWgt* GetPlainView() const { return plainView_; }
    Image3DWgtSphericalXstal* GetCrystalView() const { return crystalView_; }
    // The registry id of "Default plus alpha", with which the target is painted.
    int GetAlphaColorMapId() const { return alphaColorMapId_; }
    // The coarse grid of the other sectors of an XY target; none otherwise.
    const std::optional<CoarseGrid>& GetCoarseGrid() const { return coarseGrid_; }

public slots:
    void OnHelpButton() override;
    void OnTimeSelection(QTreeWidgetItem* item) override;
    void OnUpdateButton() override;
    void OnVariableSelection(QListWidgetItem* item) override;
    void OnSelectLOSButtonClicked(int id) override;
    void OnCycleLOSButtonClicked(int id) override;

protected:
    // The single-line buttons take the pressed states of the selection.
    virtual void UpdateLOSButtons();
    // Hands the engine the simulation file, makes the view of the
    // projection current and, for point and crystal projections, lets the
    // engine compute the lines of sight. False after a warning when the
    // workspace's simulation-file settings cannot be handed over.
    virtual bool LoadGeometry();
    // Draws the chosen variable at the chosen time when both are chosen.
    virtual void ShowSelection();
    // The target of the node positions at t, and for an XY target of
    // several sectors its coarse grid: read and built off the window's
    // thread (SelectionDraws::Prepare); none when the positions cannot be
    // read. The target is empty when the mesh does not make one, and only
    // its box when its elements are not painted.
    struct PreparedTarget {
        std::optional<LosTarget> target;
        std::optional<CoarseGrid> coarseGrid;
    };
    std::optional<PreparedTarget> PrepareTarget(int t);
    // The prepared target becomes the scene's; false when there is none.
    bool LoadTarget(PreparedTarget prepared);
    // The image of the element values (none: the target is unpainted) and
    // the coarse images; false when there is no image.
    virtual bool BuildImagePlot(const std::optional<std::vector<double>>& elementValues);
    virtual void BuildCoarseImagePlot(const std::vector<double>& elementValues);
    // The checked mesh of the file and the cells painted on the target,
    // made off the window's thread (SelectionDraws::Prepare); none when
    // that was stopped.
    virtual void SetupMeshArrays();
    // Node positions at time index t (from 0): all first coordinates, then
    // all second ones; none when the engine refuses.
    virtual std::optional<std::vector<double>> GetNodeCoordinates(int t);
    // One value per element of file variable `position` (from 0) at t;
    // none when the engine refuses.
    virtual std::optional<std::vector<double>> GetElementValues(int t, int position);
    virtual void FillLists();

private:
    // What ShowWindow does, as the window's show.
    void ReadAndShow();
    void CommitShownPage();
    void ApplySelection(const LosSelection& selection);
    void MakeCurrent(Image3DWgt* view);
    int GeometryKind() const;
    // Whether the target's elements are painted: not beyond kMaxPaintedCells.
    bool PaintsElements() const;
    // The time index (from 0) of the chosen time, or -1.
    int SelectedTime() const;
    // The element values to paint at t of the variable in the list's row:
    // none (after a warning) for too many elements or a variable the file
    // lacks; false when the engine refuses.
    bool ReadPaintValues(int t, int variableRow, std::optional<std::vector<double>>& values);
    void ClearScene();
    // ShowSelection as one draw of the selection.
    void DrawSelection();
    // The lists' rows of the scene the view shows; -1 before the first.
    struct DrawnSelection {
        int timeRow = -1;
        int variableRow = -1;
    };
    // The lists (their signals held) as they were when the scene was drawn.
    void RestoreDrawnSelection();

    MainWindowServices& mainWindow_;
    Image3DWgt* currentView_ = nullptr;
    Image3DWgt* plainView_ = nullptr;
    Image3DWgtSphericalXstal* crystalView_ = nullptr;
    HydrocodeFileData* fileData_ = nullptr;
    const HydrocodeVarsRunParams* hydroVars_ = nullptr;
    QMap<int, QString> variableNames_;
    int dimensions_ = 0;
    std::optional<HydroMesh> fileMesh_;
    std::optional<HydroMesh> paintedMesh_;
    std::optional<LosTarget> target_;
    std::optional<CoarseGrid> coarseGrid_;
    int alphaColorMapId_ = 0;
    bool tooManyZonesWarningArmed_ = false;
    LosSelection selection_;
    DrawnSelection drawn_;
    SelectionDraws draws_{*this, [this] { RestoreDrawnSelection(); }};
};
