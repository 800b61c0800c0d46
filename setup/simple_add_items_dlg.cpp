/*
 * Builds a small dialog with one row for a label, an entry box and a button, above a row with
 * Help, OK and Cancel. The constructor creates the widgets blank, lays them out, fills in their
 * texts through languageChange and then connects the three lower buttons to their slots.
 */
#include "setup/simple_add_items_dlg.h"

#include "setup/form_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr const char* kForm = "SimpleAddItemsDlg";

}  // namespace

SimpleAddItemsDlg::SimpleAddItemsDlg(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    setSizeGripEnabled(true);
    resize(321, 140);

    m_label0 = Named(new QLabel(this), "m_label0");
    m_editBox0 = Named(new QLineEdit(this), "m_editBox0");
    m_button0 = Named(new QPushButton(this), "m_button0");
    m_helpButton = Named(new QPushButton(this), "m_helpButton");
    m_okButton = Named(new QPushButton(this), "m_okButton");
    m_cancelButton = Named(new QPushButton(this), "m_cancelButton");

    auto* grid = new QGridLayout(this);
    // The empty rows 0 and 2 have equal stretch, so spare height is split evenly above and below
    // the entry row and keeps it centred between the top and the buttons.
    grid->setRowStretch(0, 1);
    auto* entryRow = new QHBoxLayout;
    entryRow->addStretch();
    entryRow->addWidget(m_label0);
    entryRow->addWidget(m_editBox0, 1);
    entryRow->addWidget(m_button0);
    entryRow->addStretch();
    grid->addLayout(entryRow, 1, 0);
    grid->setRowStretch(2, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_helpButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_okButton);
    buttonRow->addWidget(m_cancelButton);
    grid->addLayout(buttonRow, 3, 0);

    // Has to follow the creation of the widgets, whose pointers it uses. Called from a
    // constructor, it runs this class's version even when a subclass overrides it.
    languageChange();
    // The slots are virtual, so a click on an object of a subclass reaches the override, although
    // the connection is made here.
    connect(m_okButton, &QPushButton::clicked, this, &SimpleAddItemsDlg::OnOKButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &SimpleAddItemsDlg::OnCancelButton);
    connect(m_helpButton, &QPushButton::clicked, this, &SimpleAddItemsDlg::OnHelpButton);
}

void SimpleAddItemsDlg::languageChange()
{
    setWindowTitle(QStringLiteral("Add Item"));
    m_label0->setText(QStringLiteral("Label:"));
    m_button0->setText(QStringLiteral("Button"));
    m_helpButton->setText(QStringLiteral("Help"));
    m_okButton->setText(QStringLiteral("&OK"));
    m_cancelButton->setText(QStringLiteral("&Cancel"));
}

void SimpleAddItemsDlg::OnOKButton() { ReportNotImplemented(kForm, "OnOKButton()"); }
void SimpleAddItemsDlg::OnCancelButton() { ReportNotImplemented(kForm, "OnCancelButton()"); }
void SimpleAddItemsDlg::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void SimpleAddItemsDlg::OnBrowseFilterRespFnButton() { ReportNotImplemented(kForm, "OnBrowseFilterRespFnButton()"); }
