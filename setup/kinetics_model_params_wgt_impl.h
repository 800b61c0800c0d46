#pragma once

#include "setup/kinetics_model_params_wgt.h"
#include "setup/setup_page.h"

#include <array>

class LineWidthParamsDlgImpl;
class MainWindowServices;
class QIntValidator;
class QLabel;
class QLineEdit;

// The Kinetics Model page: the population model, the photon processes and
// the advanced kinetics settings, edited on a working copy of
// KineticsModelRunParams and stored when the page is left. The line-width
// rules are edited by its dialog, which stores them itself.
class KineticsModelParamsWgtImpl : public KineticsModelParamsWgt, public SetupPage {
    Q_OBJECT

public:
    KineticsModelParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                               Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Reads the simulation file first for the 1-D geometries of a
    // simulation-file run: 1 when it cannot be read; 0 once shown.
    int ShowPage() override;
    // 1 after the first failing field's message, with nothing stored; 0 once stored.
    int StorePageParams(bool nextNeedsFile) override;

    LineWidthParamsDlgImpl& LineWidthDialog() { return *lineWidthDialog_; }

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnLTEButton() override;
    void OnCollRadButton() override;
    void OnAdvancedButton() override;
    void OnResetToDefaultsButton() override;
    void OnLineWidthButton() override;
    void OnPhotoProcessesCombo(const QString& text) override;

private:
    // The working copy of the fields the page edits.
    struct Fields {
        int populationModel = 0;
        int photonProcessesModel = 0;
        int numCellsShortChar = 0;
        double multipliers[7] = {};
        double minOscStrength = 0.0;
        int numPtsContinuum = 0;
        int numPtsPerBB = 0;
        int doublyExcited = 0;
        int angles1 = 0;
        int angles2 = 0;
        int rzAngleModel = 0;
        int accelConvergence = 0;
        int noContinuumLowering = 0;
        int writeHeatCool = 0;
    };

    void Load();
    void FillPhotoProcessesCombo(int geometryType);
    void LoadPageParams();
    void LoadWidgets();
    void LoadAngleWidgets();
    int ReadWidgets();
    int ReadAngles();
    // The angle count `index` (0 or 1) to store: the stored one while the
    // user has not changed what the page showed for it (a run reads a stored
    // 0 as the count shown), otherwise the one the page holds.
    int AngleCountToStore(int index, int read) const;
    void ShowAdvancedTabs();
    void HideAdvancedTabs();
    void EnableModelTabs(bool enabled);
    int GeometryType() const;
    // The upper bound of the angle counts limited by the zones.
    int MaxZoneAngles() const;
    struct Row {
        QLineEdit* edit;
        QLabel* label;
    };
    // The seven multipliers in the order of the fields.
    std::array<Row, 7> MultiplierRows() const;

    MainWindowServices& mainWindow_;
    LineWidthParamsDlgImpl* lineWidthDialog_;
    QIntValidator* pointsValidator_;
    QIntValidator* cellsValidator_;
    Fields fields_;
    // The angle counts as the workspace holds them and as the page showed
    // them: a count left at 0 is shown with its usual value.
    int storedAngles_[2] = {};
    int shownAngles_[2] = {};
};
