/*
 * Builds the widgets of a formula dialog in code, with an expression box above an optional min/max
 * range and a row of three buttons. The constructor creates the widgets, places them in layouts,
 * chains the tab order, sets the texts through languageChange and connects the signals last. The
 * slots in this class only report themselves, so a derived class supplies the behaviour by
 * overriding them.
 */
#include "setup/fr_table_y_vals_dlg.h"

#include "setup/form_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Passed with the slot's signature by each stub below, so a report tells which form and slot were
// reached.
constexpr const char* kForm = "MyDialog2";

}  // namespace

MyDialog2::MyDialog2(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // The fallback object name differs from the class name, so a lookup by object name has to use
    // this string.
    setObjectName(name.isEmpty() ? QStringLiteral("FRTableYValsDlg") : name);
    setModal(modal);
    setSizeGripEnabled(true);
    resize(310, 187);

    ButtonGroup1 = Named(new QGroupBox(this), "ButtonGroup1");
    m_expressionLabel = Named(new QLabel(ButtonGroup1), "m_expressionLabel");
    m_expressionEdit = Named(new QLineEdit(ButtonGroup1), "m_expressionEdit");
    m_functionOptionsBtn = Named(new QPushButton(ButtonGroup1), "m_functionOptionsBtn");
    m_rangeCheckBox = Named(new QCheckBox(this), "m_rangeCheckBox");
    m_minRangeLabel = Named(new QLabel(this), "m_minRangeLabel");
    m_minRangeEdit = Named(new QLineEdit(this), "m_minRangeEdit");
    m_maxRangeLabel = Named(new QLabel(this), "m_maxRangeLabel");
    m_maxRangeEdit = Named(new QLineEdit(this), "m_maxRangeEdit");
    m_applyButton = Named(new QPushButton(this), "m_applyButton");
    m_okButton = Named(new QPushButton(this), "m_okButton");
    m_cancelButton = Named(new QPushButton(this), "m_cancelButton");

    auto* layout = new QVBoxLayout(this);
    auto* formula = new QGridLayout(ButtonGroup1);
    formula->addWidget(m_expressionLabel, 0, 0);
    formula->addWidget(m_expressionEdit, 0, 1);
    formula->addWidget(m_functionOptionsBtn, 1, 1, Qt::AlignLeft);
    layout->addWidget(ButtonGroup1);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(m_rangeCheckBox);
    rangeRow->addWidget(m_minRangeLabel);
    rangeRow->addWidget(m_minRangeEdit);
    rangeRow->addWidget(m_maxRangeLabel);
    rangeRow->addWidget(m_maxRangeEdit);
    layout->addLayout(rangeRow);
    layout->addLayout(ApplyOkCloseRow(m_applyButton, m_okButton, m_cancelButton));
    // Each call links one pair, and the second widget of a pair is the first of the next, so a new
    // field must be spliced into the chain in both places.
    setTabOrder(m_expressionEdit, m_functionOptionsBtn);
    setTabOrder(m_functionOptionsBtn, m_rangeCheckBox);
    setTabOrder(m_rangeCheckBox, m_minRangeEdit);
    setTabOrder(m_minRangeEdit, m_maxRangeEdit);
    setTabOrder(m_maxRangeEdit, m_applyButton);
    setTabOrder(m_applyButton, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    // Needs every labelled widget to exist already. A virtual call made in a constructor runs this
    // class's version, so an override in a derived class is not reached from here.
    languageChange();
    // The slots are virtual, so a click after construction runs the derived class's override
    // although the base member is named here.
    connect(m_applyButton, &QPushButton::clicked, this, &MyDialog2::OnApply);
    connect(m_okButton, &QPushButton::clicked, this, &MyDialog2::OnOK);
    connect(m_cancelButton, &QPushButton::clicked, this, &MyDialog2::OnCancel);
    connect(m_functionOptionsBtn, &QPushButton::clicked, this, &MyDialog2::OnFunctionOptionsBtn);
    // The toggled signal also fires when code changes the check state, but not when setChecked
    // repeats the current one.
    connect(m_rangeCheckBox, &QCheckBox::toggled, this, &MyDialog2::OnApplyToRangeRadioChanged);
}

void MyDialog2::languageChange()
{
    setWindowTitle(QStringLiteral("Set Table Column Values"));
    ButtonGroup1->setTitle(QStringLiteral("Functional dependence"));
    m_expressionLabel->setText(QStringLiteral("Y(X):"));
    m_functionOptionsBtn->setText(QStringLiteral("Function options..."));
    m_rangeCheckBox->setText(QStringLiteral("Apply to range:"));
    m_minRangeLabel->setText(QStringLiteral("Min:"));
    m_maxRangeLabel->setText(QStringLiteral("Max:"));
    // The ampersand marks the shortcut letter: Alt+A applies and Alt+C closes.
    m_applyButton->setText(QStringLiteral("&Apply"));
    m_okButton->setText(QStringLiteral("OK"));
    m_cancelButton->setText(QStringLiteral("&Close"));
}

void MyDialog2::OnApply() { ReportNotImplemented(kForm, "OnApply()"); }
void MyDialog2::OnOK() { ReportNotImplemented(kForm, "OnOK()"); }
void MyDialog2::OnCancel() { ReportNotImplemented(kForm, "OnCancel()"); }
void MyDialog2::OnApplyToRangeRadioChanged(bool) { ReportNotImplemented(kForm, "OnApplyToRangeRadioChanged(bool)"); }
void MyDialog2::OnFunctionOptionsBtn() { ReportNotImplemented(kForm, "OnFunctionOptionsBtn()"); }
