/*
 * Turns the entries of the formula dialog into a call on the table editor. Apply and OK both go
 * through ApplyExpression, which lets CheckRange validate the optional range before the editor
 * evaluates the text. A result of 0 means success, and only then does OK hide the dialog.
 */
#include "setup/fr_table_y_vals_dlg_impl.h"

#include "setup/file_reading_table_impl.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "workspace/workspace_messages.h"

#include <QCheckBox>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

FRTableYValsDlgImpl::FRTableYValsDlgImpl(FileReadingTableImpl* editor, MainWindowServices& mainWindow,
                                         const QString& name, bool modal, Qt::WindowFlags flags)
    : MyDialog2(editor, name, modal, flags), editor_(editor), mainWindow_(mainWindow)
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
    m_rangeCheckBox->setChecked(false);
    // The box starts unchecked, so setChecked(false) emits no toggled signal; this direct call is
    // what greys out the range fields at first.
    OnApplyToRangeRadioChanged(m_rangeCheckBox->isChecked());
}

int FRTableYValsDlgImpl::CheckRange()
{
    applyToRange_ = m_rangeCheckBox->isChecked();
    if (!applyToRange_)
        return 0;
    const QString range = QStringLiteral("[ -10**30, 10**30 ]");
    bool ok = false;
    const double min = GetLineEditDoubleInRange(m_minRangeEdit, m_minRangeLabel, -1e30, 1e30, range, &ok, true);
    if (!ok)
        return 1;
    // Kept even if the maximum is then refused; the next attempt reads both fields again before
    // the editor is called.
    rangeMin_ = min;
    const double max = GetLineEditDoubleInRange(m_maxRangeEdit, m_maxRangeLabel, -1e30, 1e30, range, &ok, true);
    if (!ok)
        return 1;
    rangeMax_ = max;
    // The comparison is strict: 2 to 5 passes, while 5 to 5 is refused with the warning.
    if (rangeMax_ > rangeMin_)
        return 0;
    workspace_messages::ShowWarning(QStringLiteral("Max. value must be > Min. value. \n\nRe-enter values."));
    return 1;
}

int FRTableYValsDlgImpl::ApplyExpression()
{
    const int result = CheckRange();
    if (result > 0)
        return result;
    // A formula the parser refuses keeps the dialog open, as a bad range does.
    return editor_->ApplyYExpression(m_expressionEdit->text(), applyToRange_, rangeMin_, rangeMax_) ? 0 : 1;
}

void FRTableYValsDlgImpl::OnApply()
{
    ApplyExpression();
}

void FRTableYValsDlgImpl::OnOK()
{
    // Hiding leaves the widgets as they are, so the formula and range are still there if the same
    // dialog is shown again.
    if (ApplyExpression() == 0)
        hide();
}

void FRTableYValsDlgImpl::OnCancel()
{
    hide();
}

void FRTableYValsDlgImpl::OnApplyToRangeRadioChanged(bool on)
{
    m_minRangeEdit->setEnabled(on);
    m_maxRangeEdit->setEnabled(on);
}

void FRTableYValsDlgImpl::OnFunctionOptionsBtn()
{
    if (QDialog* help = mainWindow_.GetMathParserDefsDlg())
        help->show();
}
