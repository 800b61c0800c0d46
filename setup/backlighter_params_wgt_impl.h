#pragma once

#include "setup/backlighter_params_wgt.h"
#include "setup/setup_page.h"
#include "workspace/backlighter_time_record.h"
#include "workspace/linked_list.h"

class AddBacklighterTimeDlgImpl;
class BacklighterTimeListViewItem;
class MainWindowServices;
class QRadioButton;

// The Backlighter page: the backlighter of the current parameter set,
// edited on a working copy of BacklighterRunParams and stored when the page
// is left. Its time steps are entered in the time-step dialog. The choice
// between a uniform and a distributed spot is the detector's projection
// code, which the two profile buttons change in the workspace at once.
class BacklighterParamsWgtImpl : public BacklighterParamsWgt, public SetupPage {
    Q_OBJECT

public:
    BacklighterParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                             Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Sets what the simulation allows of the external radiation source,
    // loads the page from the current parameter set and shows it; always 0.
    int ShowPage() override;
    // 1 at the first failing check, with nothing stored; 0 once stored.
    int StorePageParams(bool nextNeedsFile) override;
    // Checks the time steps of a type that needs them and reads the spot
    // fields of the chosen profile into the working copy: 0, or 1 after the
    // first failure's warning.
    int CheckPageParams();

    // The "Uniform" profile button, which the Detector page reads.
    const QRadioButton* UniformBLButton() const { return m_uniformBLBtn; }
    AddBacklighterTimeDlgImpl& TimeStepDialog() const { return *timeStepDialog_; }

public slots:
    void OnNoneRadio() override;
    void OnLineRadio() override;
    void OnContinuumRadio() override;
    void OnLineContinuumRadio() override;
    void OnUseExtRadSrcRadio() override;
    void OnFileRadio() override;
    void OnAddButton() override;
    void OnEditButton() override;
    void OnDeleteButton() override;
    void OnUniformBLRadio() override;
    void OnDistributedBLRadio() override;
    void OnDoubleClickSpectralListViewItem(QTreeWidgetItem* item) override;
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;

private:
    void SetUpTimeStepList();
    void FillBoundaryCombo(int geometryType);
    void LoadPageParams();
    void LoadWidgets();
    void LoadBoundary();
    void LoadProfile();
    void RebuildTimeStepList();
    // Enables the page's parts and shows the columns of a spectral type.
    void ApplySpectralType(int spectralType);
    QRadioButton* SpectralTypeButton(int spectralType) const;
    int CheckedSpectralType() const;
    // The boundary code of the source the boundary combo box shows.
    int BoundaryShown() const;
    int CheckTimeSteps() const;
    int ReadDistributedSpot();
    int ReadUniformSpot();
    void EditStep(BacklighterTimeListViewItem* row);
    // "Add..." of a file backlighter takes one step only.
    void EnableFileAdd();

    MainWindowServices& mainWindow_;
    AddBacklighterTimeDlgImpl* timeStepDialog_;
    // The working copy of BacklighterRunParams.
    int spectralType_ = 0;
    int extRadSourceBoundary_ = 0;
    int filePhotonEnergyUnits_ = 0;
    int fileIntensityUnits_ = 0;
    LinkedList<BacklighterTimeRecord> timeSteps_;
    double spotRadius_ = 0.0;
    double uniformSpotRadius_ = 0.0;
    int numRadialPoints_ = 0;
    int numAzimuthalPoints_ = 0;
    double supergaussianExponent_ = 0.0;
    double foilTiltAngle_ = 0.0;
};
