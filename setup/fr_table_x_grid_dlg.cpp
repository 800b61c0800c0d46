/*
 * Builds the form that asks for a minimum, a maximum, a number of points and a linear or
 * logarithmic spacing. The constructor creates the widgets, arranges them with the entries on the
 * left, the spacing choice on the right and the buttons below, sets the texts and connects the
 * buttons. The clicks go to virtual slots that merely log a warning here, so a derived class
 * supplies the work.
 */
#include "setup/fr_table_x_grid_dlg.h"

#include "setup/form_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "FRTableXGridDlg";

}  // namespace

FRTableXGridDlg::FRTableXGridDlg(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    setSizeGripEnabled(true);
    resize(397, 152);

    // The widgets are created in the order in which Tab visits them: entries, spacing, buttons.
    // Reordering these lines changes the keyboard order.
    m_minValLabel = Named(new QLabel(this), "m_minValLabel");
    m_minValueEdit = Named(new QLineEdit(this), "m_minValueEdit");
    m_maxValLabel = Named(new QLabel(this), "m_maxValLabel");
    m_maxValueEdit = Named(new QLineEdit(this), "m_maxValueEdit");
    m_numGridPtsLabel = Named(new QLabel(this), "m_numGridPtsLabel");
    m_numGridPointsEdit = Named(new QLineEdit(this), "m_numGridPointsEdit");
    ButtonGroup1_2 = Named(new QGroupBox(this), "ButtonGroup1_2");
    // Both radio buttons need the same parent, since Qt makes radio buttons exclusive among
    // siblings.
    m_linearSpacingRadio = Named(new QRadioButton(ButtonGroup1_2), "m_linearSpacingRadio");
    m_logSpacingRadio = Named(new QRadioButton(ButtonGroup1_2), "m_logSpacingRadio");
    // Gives the pair a definite choice from the start.
    m_linearSpacingRadio->setChecked(true);
    m_applyButton = Named(new QPushButton(this), "m_applyButton");
    m_okButton = Named(new QPushButton(this), "m_okButton");
    m_cancelButton = Named(new QPushButton(this), "m_cancelButton");

    auto* grid = new QGridLayout(this);
    auto* entries = new QGridLayout;
    int row = 0;
    // Puts each label and its edit on a row of their own, from 0 to 2.
    for (auto [label, edit] : {std::pair{m_minValLabel, m_minValueEdit}, std::pair{m_maxValLabel, m_maxValueEdit},
                               std::pair{m_numGridPtsLabel, m_numGridPointsEdit}}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        entries->addWidget(label, row, 0);
        entries->addWidget(edit, row, 1);
        ++row;
    }
    grid->addLayout(entries, 0, 0);
    auto* spacing = new QVBoxLayout(ButtonGroup1_2);
    spacing->addWidget(m_linearSpacingRadio);
    spacing->addWidget(m_logSpacingRadio);
    grid->addWidget(ButtonGroup1_2, 0, 1);
    // The button row spans both grid columns.
    grid->addLayout(ApplyOkCloseRow(m_applyButton, m_okButton, m_cancelButton), 1, 0, 1, 2);

    languageChange();
    // Connected through virtual slots, so overrides in a derived class receive the clicks.
    connect(m_applyButton, &QPushButton::clicked, this, &FRTableXGridDlg::OnApply);
    connect(m_okButton, &QPushButton::clicked, this, &FRTableXGridDlg::OnOK);
    connect(m_cancelButton, &QPushButton::clicked, this, &FRTableXGridDlg::OnCancel);
}

void FRTableXGridDlg::languageChange()
{
    setWindowTitle(QStringLiteral("Set Table Column Values"));
    m_minValLabel->setText(QStringLiteral("Min. value:"));
    m_maxValLabel->setText(QStringLiteral("Max. value:"));
    m_numGridPtsLabel->setText(QStringLiteral("  Number of grid points:"));
    ButtonGroup1_2->setTitle(QStringLiteral("Set spacing:"));
    m_linearSpacingRadio->setText(QStringLiteral("Linear"));
    m_logSpacingRadio->setText(QStringLiteral("Logarithmic"));
    m_applyButton->setText(QStringLiteral("Apply"));
    m_applyButton->setToolTip(QStringLiteral("Add points to table"));
    m_okButton->setText(QStringLiteral("OK"));
    m_okButton->setToolTip(QStringLiteral("Add points and close window"));
    // Reads "Close" although the member is named for cancelling: points already added with Apply
    // are not taken back.
    m_cancelButton->setText(QStringLiteral("Close"));
}

void FRTableXGridDlg::OnApply() { ReportNotImplemented(kForm, "OnApply()"); }
void FRTableXGridDlg::OnOK() { ReportNotImplemented(kForm, "OnOK()"); }
void FRTableXGridDlg::OnCancel() { ReportNotImplemented(kForm, "OnCancel()"); }
