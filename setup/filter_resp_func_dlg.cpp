/*
 * Builds the widgets, layout, texts and connections of a small dialog with one path field, leaving
 * its behaviour to a derived class. The constructor creates the widgets, fills in their texts
 * through languageChange(), sizes the dialog and then connects the buttons to virtual slots. Here
 * those slots only log a warning.
 */
#include "setup/filter_resp_func_dlg.h"

#include "setup/form_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves both as the default object name and as the class name in the slot warnings.
constexpr const char* kForm = "FilterRespFuncDlg";

}  // namespace

FilterRespFuncDlg::FilterRespFuncDlg(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(this);

    groupBox4 = Named(new QGroupBox(this), "groupBox4");
    auto* fileRow = new QHBoxLayout(groupBox4);
    textLabel1 = Named(new QLabel(groupBox4), "textLabel1");
    m_filterRespFnFilepathEdit = Named(new QLineEdit(groupBox4), "m_filterRespFnFilepathEdit");
    m_browseButton = Named(new QPushButton(groupBox4), "m_browseButton");
    fileRow->addWidget(textLabel1);
    // The stretch factor gives the path field the width that is left when the dialog grows.
    fileRow->addWidget(m_filterRespFnFilepathEdit, 1);
    fileRow->addWidget(m_browseButton);
    column->addWidget(groupBox4);
    // Takes up spare height, so the group stays at the top and the buttons at the bottom.
    column->addStretch();

    auto* buttonRow = new QHBoxLayout();
    m_helpButton = Named(new QPushButton(this), "m_helpButton");
    m_okButton = Named(new QPushButton(this), "m_okButton");
    m_cancelButton = Named(new QPushButton(this), "m_cancelButton");
    buttonRow->addWidget(m_helpButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_okButton);
    buttonRow->addWidget(m_cancelButton);
    column->addLayout(buttonRow);

    // Called from the constructor, this runs the version of this class, even if a derived class
    // overrides it. It must precede resize(), because the minimum size hint depends on the texts.
    languageChange();
    resize(QSize(491, 187).expandedTo(minimumSizeHint()));
    // The slots are virtual, so a click reaches a derived class's override without a second
    // connection.
    connect(m_helpButton, &QPushButton::clicked, this, &FilterRespFuncDlg::OnHelpButton);
    connect(m_browseButton, &QPushButton::clicked, this, &FilterRespFuncDlg::OnBrowseFilterRespFnButton);
    connect(m_okButton, &QPushButton::clicked, this, &FilterRespFuncDlg::OnOKButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &FilterRespFuncDlg::OnCancelButton);
}

void FilterRespFuncDlg::languageChange()
{
    setWindowTitle(QStringLiteral("Set Filter Response Function"));
    groupBox4->setTitle(QStringLiteral("Location of Filter Response Function File"));
    textLabel1->setText(QStringLiteral("File:"));
    m_browseButton->setText(QStringLiteral("Browse..."));
    m_helpButton->setText(QStringLiteral("Help"));
    m_okButton->setText(QStringLiteral("&OK"));
    m_cancelButton->setText(QStringLiteral("&Cancel"));
}

// None of these defaults closes the dialog; that is left to the overrides.
void FilterRespFuncDlg::OnOKButton() { ReportNotImplemented(kForm, "OnOKButton()"); }
void FilterRespFuncDlg::OnCancelButton() { ReportNotImplemented(kForm, "OnCancelButton()"); }
void FilterRespFuncDlg::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void FilterRespFuncDlg::OnBrowseFilterRespFnButton() { ReportNotImplemented(kForm, "OnBrowseFilterRespFnButton()"); }
