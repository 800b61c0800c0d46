/*
 * Turns the one-line form into a prompt for a bounded number: OK runs CheckEntry, and the dialog
 * is accepted only if that returns 0.
 */
#include "setup/simple_add_items_dlg_impl.h"

#include "setup/main_window_services.h"
#include "setup/number_entry.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SimpleAddItemsDlgImpl::SimpleAddItemsDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                             bool modal, Qt::WindowFlags flags)
    : SimpleAddItemsDlg(parent, name, modal, flags)
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
    m_button0->hide();
    m_helpButton->hide();
}

void SimpleAddItemsDlgImpl::SetBounds(double lower, double upper)
{
    lowerBound_ = lower;
    upperBound_ = upper;
}

void SimpleAddItemsDlgImpl::SetLabelText(const QString& text)
{
    m_label0->setText(text);
}

void SimpleAddItemsDlgImpl::ResetEntry()
{
    m_editBox0->setText(QString());
    m_editBox0->setFocus();
}

int SimpleAddItemsDlgImpl::CheckEntry()
{
    // Any kind other than kRealInRange passes without the entry being looked at.
    if (valueKind_ != kRealInRange)
        return 0;
    bool ok = false;
    const double value = GetLabeledLineEditDouble(m_editBox0, m_label0, lowerBound_, upperBound_, &ok, true);
    if (!ok)
        return 1;
    // Assigned only after the reader reports success, so a refused entry leaves the number of an
    // earlier OK in place.
    value_ = value;
    return 0;
}

void SimpleAddItemsDlgImpl::OnOKButton()
{
    if (CheckEntry() < 1)
        accept();
}

void SimpleAddItemsDlgImpl::OnCancelButton()
{
    reject();
}

void SimpleAddItemsDlgImpl::OnHelpButton() {}
