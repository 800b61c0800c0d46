#pragma once

#include "setup/setup_page.h"
#include "setup/time_run_params_wgt.h"
#include "workspace/table_row_list.h"

#include <vector>

class FileReadingTableImpl;
class MainWindowServices;
class QIntValidator;

// The Simulation Times page, stored into TVNRunParams. A steady-state run
// computes the checked times of the simulation file; a time-dependent run
// integrates over its own time grid, typed in the times editor, and writes
// spectra and images at the checked times of that grid. Each kind of run
// stores only its own half, so switching the kind keeps the other's values.
// The page warns when the grid reaches outside the file's times and marks
// the run impossible when it lies wholly outside them; it always stores.
class TimeRunParamsWgtImpl : public TimeRunParamsWgt, public SetupPage {
    Q_OBJECT

public:
    // Times accepted in the times editor, in seconds.
    static constexpr double kMaxSimulationTime = 1.0e10;

    TimeRunParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                         Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Reads the simulation file first: its non-zero code when it cannot be
    // read (nothing loaded, page hidden); 0 once loaded and shown.
    int ShowPage() override;
    // Stores the half of the page that the run's kind uses; always 0.
    int StorePageParams(bool nextNeedsFile) override;

    FileReadingTableImpl& TimesEditor() const { return *timesEditor_; }

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnEditTimesButton() override;
    void OnSelectAllButton() override;
    void OnSelectButton() override;
    void OnSelectLastButton() override;
    void OnSelectNoneButton() override;
    void OnHydroTimesSelectAllButton() override;
    void OnHydroTimesSelectNoneButton() override;
    // The times editor's Apply and OK: the applied grid replaces the
    // page's, which clears every spectrum check; OK closes the editor only
    // when the grid was applied.
    void OnTableDlgApplyButton();
    void OnTableDlgOKButton();

protected:
    // Leaving the page closes the times editor, so that no grid can be
    // applied while the page is not shown (the next ShowPage would replace it).
    void hideEvent(QHideEvent* event) override;

private:
    void CreateTimesEditor();
    bool IsTimeDependent() const;
    void ShowRunKindWidgets();
    void LoadPageParams();
    void LoadWidgets();
    void FillHydroTimesList();
    void FillSimulationTimesList();
    void CheckPageParams();
    void ReadHydroTimeSelection();
    // Warns about a grid outside the file's times and sets or clears the
    // component's outside-range flag.
    void CheckTimeRange();
    void ReadSpectrumFlags();
    // 0 when the editor's grid was applied; the editor's result otherwise.
    int ApplyTimesTable();

    MainWindowServices& mainWindow_;
    QIntValidator* indexValidator_;
    FileReadingTableImpl* timesEditor_ = nullptr;  // a child of the page
    // The working copy of TVNRunParams.
    std::vector<int> hydroTimeIndices_;
    int numTdepTimes_ = 0;
    std::vector<bool> spectrumFlags_;
    TableRowList timeGrid_;
    // One "No extrapolation will be done." warning per visit of the page.
    bool extrapolationWarned_ = false;
};
