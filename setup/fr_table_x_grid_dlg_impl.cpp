/*
 * Turns the dialog's entries into x values and appends them to the table editor's grid. Apply and
 * OK share one path: CheckEntries() validates the entries and stores them in members,
 * ComputeGrid() makes the values and the editor appends them. The members are meaningful together
 * only after CheckEntries() has returned 0.
 */
#include "setup/fr_table_x_grid_dlg_impl.h"

#include "setup/file_reading_table_impl.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "workspace/workspace_messages.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

// The range text in CheckEntries() repeats this limit and must change with it.
constexpr int kMaxGridPoints = 100000;

}  // namespace

// Logarithmic spacing needs min and max above zero. A count below 1 gives an empty grid.
std::vector<double> ComputeGrid(double min, double max, int count, bool logSpacing)
{
    std::vector<double> values;
    if (count < 1)
        return values;
    values.reserve(static_cast<size_t>(count));
    // A single point is min itself; the steps below would divide by zero.
    if (count == 1) {
        values.push_back(min);
        return values;
    }
    if (logSpacing) {
        // Equal steps in the logarithm give equal ratios: 1 to 100 with 3 points yields about 1,
        // 10 and 100.
        const double step = std::log(max / min) / (count - 1);
        double logValue = std::log(min);
        for (int i = 0; i < count; ++i, logValue += step)
            values.push_back(std::exp(logValue));
        return values;
    }
    // Both ends count as points, so 0 to 10 with 5 points has step 2.5.
    const double step = (max - min) / (count - 1);
    double value = min;
    for (int i = 0; i < count; ++i, value += step)
        values.push_back(value);
    return values;
}

FRTableXGridDlgImpl::FRTableXGridDlgImpl(FileReadingTableImpl* editor, MainWindowServices& mainWindow,
                                         const QString& name, bool modal, Qt::WindowFlags flags)
    : FRTableXGridDlg(editor, name, modal, flags), editor_(editor)
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
}

int FRTableXGridDlgImpl::CheckEntries()
{
    bool ok = false;
    const int numPoints = GetLineEditIntInRange(m_numGridPointsEdit, m_numGridPtsLabel, 1, kMaxGridPoints,
                                                QStringLiteral("[ 1, 100000 ]"), &ok, true);
    if (!ok)
        return 1;
    numPoints_ = numPoints;
    const bool log = m_logSpacingRadio->isChecked();
    // The logarithm needs positive bounds, hence the different lower limit.
    const double lowest = log ? 1e-30 : -1e30;
    const QString range = log ? QStringLiteral("[ 1E-30, 1E30 ]") : QStringLiteral("[ -1E30, 1E30 ]");
    const double min = GetLineEditDoubleInRange(m_minValueEdit, m_minValLabel, lowest, 1e30, range, &ok, true);
    if (!ok)
        return 1;
    min_ = min;
    const double max = GetLineEditDoubleInRange(m_maxValueEdit, m_maxValLabel, lowest, 1e30, range, &ok, true);
    if (!ok)
        return 1;
    max_ = max;
    if (max_ > min_) {
        logSpacing_ = !m_linearSpacingRadio->isChecked();
        return 0;
    }
    workspace_messages::ShowWarning(QStringLiteral("Max. value must be > Min. value. \n\nRe-enter values."));
    return 1;
}

int FRTableXGridDlgImpl::AddGridPoints()
{
    const int result = CheckEntries();
    if (result > 0)
        return result;
    editor_->AppendXValues(ComputeGrid(min_, max_, numPoints_, logSpacing_));
    return 0;
}

void FRTableXGridDlgImpl::OnApply()
{
    AddGridPoints();
}

void FRTableXGridDlgImpl::OnOK()
{
    // Hides only after the points were added; a refused entry leaves the dialog open for
    // correction.
    if (AddGridPoints() == 0)
        hide();
}

void FRTableXGridDlgImpl::OnCancel()
{
    hide();
}
