/*
 * Builds the widgets of the Simulation Type form, gives them their texts and connects their
 * signals to virtual slots. The three Build functions create the groups, languageChange fills in
 * the captions and format list, and ConnectWidgets comes last. The widget pointers have no initial
 * values, so a group must be built before it is added to the layout, captioned or connected. The
 * slot bodies here only report; a derived class supplies the behaviour by overriding them.
 */
#include "setup/sim_type_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Serves both as the object name when the caller gives none and as the form name in the slots'
// reports.
constexpr const char* kForm = "SimTypeParamsWgt";

}  // namespace

SimTypeParamsWgt::SimTypeParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setMinimumSize(401, 334);
    auto* column = new QVBoxLayout(this);
    BuildPlasmaGroup();
    column->addWidget(buttonGroup5);
    BuildFileGroup();
    column->addWidget(m_fileGroupBox);
    BuildCollRadGroup();
    column->addWidget(m_collRadTypeGroup);
    AddPageButtonFrame(this, column);
    // Runs after all groups exist, because it uses their widgets. Called from a constructor, it
    // resolves to this class's version even if a derived class overrides it.
    languageChange();
    ConnectWidgets();
}

void SimTypeParamsWgt::BuildPlasmaGroup()
{
    buttonGroup5 = Named(new QGroupBox(this), "buttonGroup5");
    auto* row = new QHBoxLayout(buttonGroup5);
    m_hydroOutputRadio = Named(new QRadioButton(buttonGroup5), "m_hydroOutputRadio");
    m_singleCellRadio = Named(new QRadioButton(buttonGroup5), "m_singleCellRadio");
    // The two radios exclude each other because they share a parent, but Qt selects none by
    // itself; this gives the form a defined initial choice.
    m_hydroOutputRadio->setChecked(true);
    row->addWidget(m_hydroOutputRadio);
    row->addWidget(m_singleCellRadio);
}

void SimTypeParamsWgt::BuildFileGroup()
{
    m_fileGroupBox = Named(new QGroupBox(this), "m_fileGroupBox");
    auto* grid = new QGridLayout(m_fileGroupBox);
    textLabel4 = Named(new QLabel(m_fileGroupBox), "textLabel4");
    m_hydrocodeFormatCombo = Named(new QComboBox(m_fileGroupBox), "m_hydrocodeFormatCombo");
    textLabel1_3 = Named(new QLabel(m_fileGroupBox), "textLabel1_3");
    m_hydroFileEdit = Named(new QLineEdit(m_fileGroupBox), "m_hydroFileEdit");
    m_browseButton = Named(new QPushButton(m_fileGroupBox), "m_browseButton");
    grid->addWidget(textLabel4, 0, 0);
    grid->addWidget(m_hydrocodeFormatCombo, 0, 1);
    grid->addWidget(textLabel1_3, 1, 0);
    grid->addWidget(m_hydroFileEdit, 1, 1);
    grid->addWidget(m_browseButton, 1, 2);
}

void SimTypeParamsWgt::BuildCollRadGroup()
{
    m_collRadTypeGroup = Named(new QGroupBox(this), "m_collRadTypeGroup");
    auto* row = new QHBoxLayout(m_collRadTypeGroup);
    m_steadyStateRadio = Named(new QRadioButton(m_collRadTypeGroup), "m_steadyStateRadio");
    m_timeDepRadio = Named(new QRadioButton(m_collRadTypeGroup), "m_timeDepRadio");
    m_steadyStateRadio->setChecked(true);
    row->addWidget(m_steadyStateRadio);
    row->addWidget(m_timeDepRadio);
    // The parent alone would make the radios exclusive. The button group is added for its ids, 0
    // and 1, which idClicked hands to OnCRButtonGroup.
    m_collRadTypeButtons = new QButtonGroup(m_collRadTypeGroup);
    m_collRadTypeButtons->addButton(m_steadyStateRadio, 0);
    m_collRadTypeButtons->addButton(m_timeDepRadio, 1);
}

// Because the slots are virtual, a signal emitted once the object is fully built reaches the
// derived override, although the connection names this class.
void SimTypeParamsWgt::ConnectWidgets()
{
    ConnectPageButtons(this);
    // clicked is emitted for user actions, not for setChecked, so code that sets the radios must
    // update dependent widgets itself.
    connect(m_singleCellRadio, &QRadioButton::clicked, this, &SimTypeParamsWgt::OnSingleCellButton);
    connect(m_hydroOutputRadio, &QRadioButton::clicked, this, &SimTypeParamsWgt::OnHydrocodeOutputButton);
    connect(m_browseButton, &QPushButton::clicked, this, &SimTypeParamsWgt::OnBrowseButton);
    // Unlike clicked and activated, textChanged is also emitted when code calls setText with a
    // different text, so an override must expect calls while the page is being loaded.
    connect(m_hydroFileEdit, &QLineEdit::textChanged, this, &SimTypeParamsWgt::OnHydrocodeFileTextChanged);
    connect(m_hydrocodeFormatCombo, &QComboBox::activated, this, &SimTypeParamsWgt::OnHydrocodeFormatItemChanged);
    connect(m_collRadTypeButtons, &QButtonGroup::idClicked, this, &SimTypeParamsWgt::OnCRButtonGroup);
}

void SimTypeParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Setup Simulation Type and Variables"));
    buttonGroup5->setTitle(QStringLiteral("Plasma Specification"));
    m_hydroOutputRadio->setText(QStringLiteral("Use hydrocode output"));
    m_singleCellRadio->setText(QStringLiteral("Single Cell"));
    m_fileGroupBox->setTitle(QStringLiteral("Hydrocode File"));
    textLabel4->setText(QStringLiteral("Format:"));
    // Cleared first so that a repeated call does not append the formats a second time. Afterwards
    // the first entry is the current one.
    m_hydrocodeFormatCombo->clear();
    // The order fixes the index passed to OnHydrocodeFormatItemChanged: 0 is EXODUS, 1 PDB, 2 PIC
    // - LSP and 3 LLNL - LSP. Inserting an entry in between would shift the ones after it.
    m_hydrocodeFormatCombo->addItems(
        {QStringLiteral("EXODUS"), QStringLiteral("PDB"), QStringLiteral("PIC - LSP"), QStringLiteral("LLNL - LSP")});
    textLabel1_3->setText(QStringLiteral("File:"));
    m_browseButton->setText(QStringLiteral("Browse..."));
    m_collRadTypeGroup->setTitle(QStringLiteral("Collision-Radiative Simulation Type"));
    m_steadyStateRadio->setText(QStringLiteral("Steady-state"));
    m_timeDepRadio->setText(QStringLiteral("Time-dependent"));
}

void SimTypeParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void SimTypeParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void SimTypeParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void SimTypeParamsWgt::OnSingleCellButton() { ReportNotImplemented(kForm, "OnSingleCellButton()"); }
void SimTypeParamsWgt::OnHydrocodeOutputButton() { ReportNotImplemented(kForm, "OnHydrocodeOutputButton()"); }
void SimTypeParamsWgt::OnBrowseButton() { ReportNotImplemented(kForm, "OnBrowseButton()"); }

// The text is left unnamed because the report needs only the slot's signature.
void SimTypeParamsWgt::OnHydrocodeFileTextChanged(const QString&)
{
    ReportNotImplemented(kForm, "OnHydrocodeFileTextChanged(const QString&)");
}

void SimTypeParamsWgt::OnHydrocodeFormatItemChanged(int)
{
    ReportNotImplemented(kForm, "OnHydrocodeFormatItemChanged(int)");
}

void SimTypeParamsWgt::OnCRButtonGroup(int) { ReportNotImplemented(kForm, "OnCRButtonGroup(int)"); }
