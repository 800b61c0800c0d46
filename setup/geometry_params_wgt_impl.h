#pragma once

#include "setup/geometry_params_wgt.h"
#include "setup/setup_page.h"

#include <optional>

class MainWindowServices;
class QIntValidator;

// The Geometry page: how the engine reads the simulation file's mesh, edited
// on a working copy of GeometryRunParams and stored when the page is left.
// Only the geometries of the file's number of dimensions can be picked.
class GeometryParamsWgtImpl : public GeometryParamsWgt, public SetupPage {
    Q_OBJECT

public:
    GeometryParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                          Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Reads the simulation file first: its non-zero code when it cannot be
    // read (nothing loaded, page hidden); 0 once loaded and shown.
    int ShowPage() override;
    // 1 after the first failing field's message, with nothing stored; 0 once stored.
    int StorePageParams(bool nextNeedsFile) override;
    // Reads the bounds (and a repeated sector count) into the working copy: 0 or 1.
    int CheckPageParams();

    void ApplyGeometryCode(int code);
    void EnableDimensionGroups(int numDimensions);

public slots:
    void On1DPlanarRadioBtn() override;
    void On1DCylindricalRadioBtn() override;
    void On1DSphericalRadioBtn() override;
    void On2DCartesianRadioBtn() override;
    void On2DCylindricalRZRadioBtn() override;
    void On3DCartesianRadioBtn() override;
    void OnActivateTransformationCombo(const QString& text) override;
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;

private:
    void LoadPageParams();
    void LoadWidgets();
    void UpdateTransformationControls(int code);
    void UpdateBoundsControls(int code);
    void CheckLoadedCodeOnly();
    bool IsParticleFile() const;
    // The first checked geometry of the working dimensions' group; none when
    // that group has none checked or the dimensions are not 1 to 3.
    std::optional<int> CheckedCode() const;
    // The geometry code a store would leave in the parameter set.
    int CodeToStore() const;
    bool SectorsShown() const;
    int HiddenSectorCount() const;

    MainWindowServices& mainWindow_;
    QIntValidator* sectorsValidator_;
    // The working copy of GeometryRunParams.
    int numDimensions_ = 1;
    int geometryCode_ = 0;
    int transformation_ = 0;
    int numSectors_ = 1;
    double yMin_ = -1.0;
    double yMax_ = 1.0;
    double zMin_ = -1.0;
    double zMax_ = 1.0;
};
