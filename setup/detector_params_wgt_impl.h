#pragma once

#include "setup/detector_params_wgt.h"
#include "setup/setup_page.h"
#include "workspace/detector_run_params.h"

class FilterRespFuncDlgImpl;
class MainWindowServices;
class QPushButton;

// The Detector page: edits a working copy of the current set's
// DetectorRunParams, response-file lists included, and stores it when every
// check passes.
class DetectorParamsWgtImpl : public DetectorParamsWgt, public SetupPage {
    Q_OBJECT

public:
    DetectorParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                          Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Loads and shows the page; always 0.
    int ShowPage() override;
    // 1 after the first failed check, with nothing stored; 0 once stored.
    int StorePageParams(bool nextNeedsFile) override;
    // Reads the widgets into the working copy: 0, or 1 after the warnings.
    int CheckPageParams();

    FilterRespFuncDlgImpl& ResponseFnDialog() { return *responseFnDialog_; }

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnOrientCartesianBtn() override;
    void OnOrientSphericalBtn() override;
    void OnProjectionComboActivated(int item) override;
    void OnDetectorShapeBtnGroupClicked(int id) override;
    void OnComputePortionWholeBtn() override;
    void OnComputePortionHalfLeftBtn() override;
    void OnComputePortionHalfRightBtn() override;
    void OnComputePortionHalfTopBtn() override;
    void OnComputePortionHalfBottomBtn() override;
    void OnComputePortionQuadUpperLeftBtn() override;
    void OnComputePortionQuadLowerLeftBtn() override;
    void OnComputePortionQuadUpperRightBtn() override;
    void OnComputePortionQuadLowerRightBtn() override;
    void OnComputeWholeCircleBtn() override;
    void OnComputeSectorBtn() override;
    void OnAddXRDResponseFnBtn() override;
    void OnDeleteXRDResponseFnBtn() override;
    void OnAddFramingCamResponseFnBtn() override;
    void OnDeleteFramingCamResponseFnBtn() override;
    void OnSchlierenCheckBox(bool on) override;
    void OnShadowgraphyCheckBox(bool on) override;

private:
    // Run once by the constructor: list views, the response-file dialog, circle faces.
    void SetUpPage();
    void DrawCircleButtonFaces();
    void LoadPageParams();
    void LoadWidgets();
    void LoadPositionWidgets();
    void LoadImageWidgets();

    void SetPortion(int code);
    // The portion buttons in code order, 0 to 8.
    QPushButton* PortionButton(int code) const;
    void SelectPortionButton(QPushButton* button);
    void HighlightPortionButton();
    void SelectCircleButton(QPushButton* button);
    void UpdateElecDensityControls();

    void AddResponseFn(LinkedList<FilterRespFnRecord>& list, QTreeWidget* view, const QString& caption);
    void DeleteResponseFns(LinkedList<FilterRespFnRecord>& list, QTreeWidget* view);
    static void FillResponseFnListView(QTreeWidget* view, const LinkedList<FilterRespFnRecord>& list);
    static void ReadResponseFnList(const QTreeWidget* view, LinkedList<FilterRespFnRecord>& list);

    int CheckPositions();
    int CheckPixelCountsAndSizes();
    int CheckPartialImageLOSCounts();
    int CheckCrystal();
    int CheckDetectorGeometry();
    // "Point projection" is stored by the Backlighter page's choice of backlighter.
    bool UniformBacklighterChosen() const;

    MainWindowServices& mainWindow_;
    // The working copy, response-file lists included.
    DetectorRunParams working_;
    FilterRespFuncDlgImpl* responseFnDialog_;
};
