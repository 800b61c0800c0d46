/*
 * Runs the times page for two kinds of run: a time-dependent run has its own time grid with a flag
 * per time, while other runs pick from the times in the hydro file. Showing the page copies the
 * workspace into the members and then into the two lists. From then on the check boxes hold the
 * selection, until CheckPageParams reads them back and StorePageParams writes the half that
 * belongs to the run. The grid is edited in a separate table window and reaches the page only
 * through ApplyTimesTable, which updates grid, count and list together.
 */
#include "setup/time_run_params_wgt_impl.h"

#include "setup/file_reading_table_impl.h"
#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "setup/page_file_read.h"
#include "setup/page_navigation.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

namespace {

// A grid may reach past the file's times by this factor without a warning.
constexpr double kTimeRangeTolerance = 1.0001;

constexpr int kIndexColumn = 0;
constexpr int kTimeColumn = 1;

// Adds a row after the last: the 1-based index and the time, with an
// unchecked check box when `checkable`.
void AppendTimeRow(QTreeWidget* list, int index, double time, bool checkable)
{
    // Constructing the item with the list as parent appends it and makes the list its owner.
    auto* row = new QTreeWidgetItem(list);
    // This text is more than a label: CheckRowsWithIndexTexts matches it and
    // ReadHydroTimeSelection converts it back to a number, so its format must stay a plain
    // integer.
    row->setText(kIndexColumn, QString::number(index));
    // Rounded to six significant digits for display only, so 1.23456789e-9 shows as 1.23457e-09.
    // The time is never read back from this text.
    row->setText(kTimeColumn, QString::number(time, 'g', 6));
    // Tree items are user-checkable unless told otherwise.
    row->setFlags(checkable ? row->flags() | Qt::ItemIsUserCheckable : row->flags() & ~Qt::ItemIsUserCheckable);
    // Qt draws a box only for an item that has a check state, so rows that are not checkable are
    // given none.
    if (checkable)
        row->setCheckState(kIndexColumn, Qt::Unchecked);
}

// A row without a check state reads as unchecked, because the missing value converts to 0, which
// is Qt::Unchecked.
bool IsChecked(const QTreeWidgetItem* row)
{
    return row->checkState(kIndexColumn) == Qt::Checked;
}

// Setting a state on a row that has none makes a box appear there, so this is meant for checkable
// rows.
void SetChecked(QTreeWidgetItem* row, bool checked)
{
    row->setCheckState(kIndexColumn, checked ? Qt::Checked : Qt::Unchecked);
}

void SetAllChecked(QTreeWidget* list, bool checked)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        SetChecked(list->topLevelItem(i), checked);
}

// Checks the rows whose "Index" text is one of the texts. Indices from a
// workspace may be any integer: they are matched, never used to index.
void CheckRowsWithIndexTexts(QTreeWidget* list, const QSet<QString>& indexTexts)
{
    // Only adds checks, so callers start from a freshly filled list. An index without a row, such
    // as 7 in a list of 5, matches nothing and is passed over.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (indexTexts.contains(row->text(kIndexColumn)))
            SetChecked(row, true);
    }
}

}  // namespace

TimeRunParamsWgtImpl::TimeRunParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                           Qt::WindowFlags flags)
    : TimeRunParamsWgt(parent, name, flags),
      mainWindow_(mainWindow),
      indexValidator_(new QIntValidator(1, INT_MAX, this))
{
    // The validator limits typing only: setText bypasses it and a field may be left empty, so
    // OnSelectButton tests both numbers again.
    m_nthTimeEdit->setValidator(indexValidator_);
    m_startIndexEdit->setValidator(indexValidator_);
    timeGrid_.SetNumColsAndClear(1);
    CreateTimesEditor();
}

void TimeRunParamsWgtImpl::CreateTimesEditor()
{
    timesEditor_ = new FileReadingTableImpl(this, mainWindow_, 1, QStringLiteral("min1t"));
    timesEditor_->SetTableTitle(QStringLiteral("Simulation Times"));
    timesEditor_->m_xVarButtonGroup->hide();
    timesEditor_->SetColumnLabel(0, QStringLiteral("Simulation Time"));
    timesEditor_->HideCopyTableButtons();
    timesEditor_->SetColumnFormat(0, QStringLiteral("e"), 3);
    // The page applies the grid itself, so that its list follows.
    disconnect(timesEditor_->m_okBtn, &QPushButton::clicked, nullptr, nullptr);
    // With null for receiver and slot, disconnect removes every connection of this signal. Any
    // handler left in place would run in addition to the page's own.
    disconnect(timesEditor_->m_applyBtn, &QPushButton::clicked, nullptr, nullptr);
    connect(timesEditor_->m_okBtn, &QPushButton::clicked, this, &TimeRunParamsWgtImpl::OnTableDlgOKButton);
    connect(timesEditor_->m_applyBtn, &QPushButton::clicked, this, &TimeRunParamsWgtImpl::OnTableDlgApplyButton);
}

bool TimeRunParamsWgtImpl::IsTimeDependent() const
{
    // The same test as the run's validation, so the half the page stores is
    // the half a run checks.
    return mainWindow_.Workspace().current().simType.collRadModelId == SimTypeRunParams::kTimeDependent;
}

// The loading steps go to ShowPageAfterFileRead as a callback. Within it the order matters, since
// LoadWidgets shows what LoadPageParams has put in the members.
int TimeRunParamsWgtImpl::ShowPage()
{
    return ShowPageAfterFileRead(mainWindow_, *this, [this] {
        ShowRunKindWidgets();
        LoadPageParams();
        LoadWidgets();
        // Lets the extrapolation warning appear once more for this showing of the page.
        extrapolationWarned_ = false;
    });
}

// In a time-dependent run the file's times stay visible for reference, without their buttons and,
// through FillHydroTimesList, without check boxes.
void TimeRunParamsWgtImpl::ShowRunKindWidgets()
{
    const bool timeDependent = IsTimeDependent();
    m_didevodSimTimesGroupBox->setVisible(timeDependent);
    m_hydroTimesSelectAll->setVisible(!timeDependent);
    m_hydroTimesSelectNone->setVisible(!timeDependent);
}

// The count, the grid and the flags arrive as separate values, and nothing here makes their
// lengths agree; LoadWidgets allows for too few or too many flags.
void TimeRunParamsWgtImpl::LoadPageParams()
{
    const TVNRunParams& params = mainWindow_.Workspace().current().runTimes;
    hydroTimeIndices_ = params.hydroTimeIndices;
    numTdepTimes_ = params.numTdepTimes;
    timeGrid_ = params.tdepTimeGrid;
    spectrumFlags_ = params.computeSpectrumFlags;
}

void TimeRunParamsWgtImpl::LoadWidgets()
{
    FillHydroTimesList();
    if (IsTimeDependent()) {
        // StorePageParams takes the grid from the editor, so the editor must receive the loaded
        // grid even if the user never opens it.
        timesEditor_->SetTableRowList(timeGrid_);
        FillSimulationTimesList();
        // A blank is not a number, so the Add button does nothing until an interval has been
        // typed.
        m_nthTimeEdit->setText(QStringLiteral(" "));
        m_startIndexEdit->setText(QStringLiteral("1"));
        QSet<QString> flagged;
        // The shorter length wins: with 5 times and 3 flags, rows 4 and 5 stay unchecked, and
        // flags beyond the last time are ignored.
        const int numFlags = std::min(numTdepTimes_, static_cast<int>(spectrumFlags_.size()));
        for (int k = 0; k < numFlags; ++k) {
            if (spectrumFlags_[static_cast<size_t>(k)])
                flagged.insert(QString::number(k + 1));
        }
        CheckRowsWithIndexTexts(m_tdepSimulationTimesListView, flagged);
    } else {
        // These indices already count from 1 as the rows do, so they need no shift, unlike the
        // flag positions above.
        QSet<QString> chosen;
        for (const int index : hydroTimeIndices_)
            chosen.insert(QString::number(index));
        CheckRowsWithIndexTexts(m_hydroTimesListView, chosen);
    }
}

void TimeRunParamsWgtImpl::FillHydroTimesList()
{
    m_hydroTimesListView->clear();
    const std::vector<double>& times = mainWindow_.GetHydroFileData().times;
    const bool checkable = !IsTimeDependent();
    for (size_t k = 0; k < times.size(); ++k)
        AppendTimeRow(m_hydroTimesListView, static_cast<int>(k) + 1, times[k], checkable);
}

void TimeRunParamsWgtImpl::FillSimulationTimesList()
{
    m_tdepSimulationTimesListView->clear();
    for (int row = 0; row < numTdepTimes_; ++row)
        AppendTimeRow(m_tdepSimulationTimesListView, row + 1, timeGrid_.GetValue(row, 0), true);
}

// Always returns 0, so a bad time range never keeps the user on the page; it is only recorded in
// timesOutsideRange.
int TimeRunParamsWgtImpl::StorePageParams(bool)
{
    CheckPageParams();
    TVNRunParams& params = mainWindow_.Workspace().current().runTimes;
    if (IsTimeDependent()) {
        // The editor's stored table was sorted when it was applied; its grid
        // may hold rows the user is still typing, which are not stored.
        params.numTdepTimes = numTdepTimes_;
        params.tdepTimeGrid = timesEditor_->GetTableRowList();
        params.computeSpectrumFlags = spectrumFlags_;
    } else {
        // Only the half in use is written, so the settings for the other kind of run survive in
        // the workspace.
        params.hydroTimeIndices = hydroTimeIndices_;
    }
    return 0;
}

void TimeRunParamsWgtImpl::CheckPageParams()
{
    if (IsTimeDependent()) {
        CheckTimeRange();
        ReadSpectrumFlags();
    } else {
        ReadHydroTimeSelection();
    }
}

void TimeRunParamsWgtImpl::ReadHydroTimeSelection()
{
    // Every checked time is kept; the run's validation refuses more than
    // the engine takes. A single cell has no file times to choose from: it
    // keeps the time it has.
    if (m_hydroTimesListView->topLevelItemCount() == 0)
        return;
    // Cleared only after the test for an empty list, which would otherwise wipe the stored choice.
    // The indices follow row order, so checking rows 5 and 2 gives 2, 5.
    hydroTimeIndices_.clear();
    for (int i = 0; i < m_hydroTimesListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_hydroTimesListView->topLevelItem(i);
        if (IsChecked(row))
            hydroTimeIndices_.push_back(row->text(kIndexColumn).toInt());
    }
}

// Keeps one entry for each row, checked or not, because the position identifies the time: four
// rows with the first and last checked give true, false, false, true.
void TimeRunParamsWgtImpl::ReadSpectrumFlags()
{
    spectrumFlags_.clear();
    for (int i = 0; i < m_tdepSimulationTimesListView->topLevelItemCount(); ++i)
        spectrumFlags_.push_back(IsChecked(m_tdepSimulationTimesListView->topLevelItem(i)));
}

void TimeRunParamsWgtImpl::CheckTimeRange()
{
    TVNRunParams& params = mainWindow_.Workspace().current().runTimes;
    // Reset before the early return, so a result from an earlier check cannot outlive a change of
    // file or grid.
    params.timesOutsideRange = false;
    const std::vector<double>& fileTimes = mainWindow_.GetHydroFileData().times;
    if (fileTimes.empty())
        return;
    // An empty grid reads as the table's missing value at both ends.
    const double firstTime = timeGrid_.GetValue(0, 0);
    const double lastTime = timeGrid_.GetValue(timeGrid_.count() - 1, 0);
    // The ends stand for the smallest and largest time, which holds only while the times are in
    // ascending order.
    const double firstFileTime = fileTimes.front();
    const double lastFileTime = fileTimes.back();
    // With a file starting at 1.0, a grid starting at 0.99995 passes, since 0.99995 * 1.0001 is
    // about 1.00005, while 0.999 gives about 0.9991 and warns.
    if (!extrapolationWarned_ && firstTime * kTimeRangeTolerance < firstFileTime) {
        workspace_messages::ShowWarning(QStringLiteral(
            "Minimum simulation time is less than minimum hydro time. \n\nNo extrapolation will be done."));
        extrapolationWarned_ = true;
    }
    // Shares its flag with the test above, so a grid that overshoots at both ends brings one
    // extrapolation warning, not two.
    if (!extrapolationWarned_ && lastFileTime * kTimeRangeTolerance < lastTime) {
        workspace_messages::ShowWarning(QStringLiteral(
            "Maximum simulation time exceeds maximum hydro time. \n\nNo extrapolation will be done."));
        extrapolationWarned_ = true;
    }
    // Does not look at the warning flag, so it repeats at every check. With file times 0 to 10 and
    // a grid from 12 to 20, the first check shows the message above and then this one; later
    // checks show only this one.
    if (firstTime > lastFileTime) {
        workspace_messages::ShowWarning(QStringLiteral(
            "Minimum simulation time exceeds maximum hydro time. \n\nSimulation is not possible."));
        params.timesOutsideRange = true;
    }
    if (lastTime < firstFileTime) {
        workspace_messages::ShowWarning(QStringLiteral(
            "Maximum simulation time is less than minimum hydro time. \n\nSimulation is not possible."));
        params.timesOutsideRange = true;
    }
}

// Passes on a nonzero result from the editor and leaves the page's grid, count and list as they
// were.
int TimeRunParamsWgtImpl::ApplyTimesTable()
{
    if (const int result = timesEditor_->ApplyTable(); result != 0)
        return result;
    timeGrid_ = timesEditor_->GetTableRowList();
    numTdepTimes_ = timeGrid_.count();
    // The refill leaves every box unchecked, so times chosen for spectra before an Apply have to
    // be chosen again.
    FillSimulationTimesList();
    return 0;
}

void TimeRunParamsWgtImpl::OnTableDlgApplyButton()
{
    ApplyTimesTable();
}

// Closes the editor only after a successful apply, so a refused table stays open for correction.
void TimeRunParamsWgtImpl::OnTableDlgOKButton()
{
    if (ApplyTimesTable() == 0)
        timesEditor_->CloseTable();
}

void TimeRunParamsWgtImpl::OnEditTimesButton()
{
    timesEditor_->SetColumnRange(0, 0.0, kMaxSimulationTime);
    timesEditor_->SetXGridLogSpacing(true);
    timesEditor_->UpdateCaptions();
    timesEditor_->ShowStoredTable();
    timesEditor_->show();
    // Calling show on a window that is already visible does not bring it forward, so raise is
    // needed when the editor is open behind another window.
    timesEditor_->raise();
}

void TimeRunParamsWgtImpl::OnSelectButton()
{
    bool intervalOk = false;
    bool startOk = false;
    const int interval = m_nthTimeEdit->text().toInt(&intervalOk);
    const int start = m_startIndexEdit->text().toInt(&startOk);
    // An interval below 1 would never move on.
    if (!intervalOk || !startOk || interval < 1 || start < 1)
        return;
    // Held in 64 bits because both numbers may go up to INT_MAX: starting at 2 with that interval,
    // the next position would overflow an int.
    const qint64 numRows = m_tdepSimulationTimesListView->topLevelItemCount();
    // Positions count from 1 and rows from 0. With 10 rows, every 3 times starting at index 2
    // checks 2, 5 and 8 and stops at 11; rows checked earlier stay checked.
    for (qint64 position = start; position <= numRows; position += interval)
        SetChecked(m_tdepSimulationTimesListView->topLevelItem(static_cast<int>(position - 1)), true);
}

void TimeRunParamsWgtImpl::OnSelectAllButton()
{
    SetAllChecked(m_tdepSimulationTimesListView, true);
}

void TimeRunParamsWgtImpl::OnSelectNoneButton()
{
    SetAllChecked(m_tdepSimulationTimesListView, false);
}

void TimeRunParamsWgtImpl::OnSelectLastButton()
{
    const int numRows = m_tdepSimulationTimesListView->topLevelItemCount();
    // An empty list has no last row: topLevelItem would return null, and SetChecked would
    // dereference it.
    if (numRows > 0)
        SetChecked(m_tdepSimulationTimesListView->topLevelItem(numRows - 1), true);
}

// Its button is hidden in time-dependent runs, where this would put check boxes on rows that have
// none.
void TimeRunParamsWgtImpl::OnHydroTimesSelectAllButton()
{
    SetAllChecked(m_hydroTimesListView, true);
}

void TimeRunParamsWgtImpl::OnHydroTimesSelectNoneButton()
{
    SetAllChecked(m_hydroTimesListView, false);
}

// Spontaneous hide events come from the window system, for example on minimising, and leave the
// editor open. When the application hides the page, the editor closes with it.
void TimeRunParamsWgtImpl::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        timesEditor_->CloseTable();
    TimeRunParamsWgt::hideEvent(event);
}

void TimeRunParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::SimulationTimes);
}

void TimeRunParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::SimulationTimes);
}

void TimeRunParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::SimulationTimes);
}
