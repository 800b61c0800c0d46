/*
 * Builds the form for the detector and target view settings: a background colour, a colour and
 * transparency for the viewing volume, and a row of Help, Apply, OK and Cancel. The constructor
 * builds and lays out the parts from top to bottom, sets their texts, sizes the window and
 * connects the buttons last. The form keeps no settings of its own; the values exist only in the
 * swatches and the spin box. Its own four slots just report that they are not implemented.
 */
#include "setup/los_detector_dlg.h"

#include "setup/form_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "LOSDetectorDlg";
constexpr int kSwatchSize = 50;

// Makes a square label that shows a colour through its palette's Window role, starting black.
// Without the automatic background fill the label would let its parent show through and the colour
// would not appear.
QLabel* MakeColorSwatch(QWidget* parent, const char* name)
{
    QLabel* swatch = Named(new QLabel(parent), name);
    swatch->setFixedSize(kSwatchSize, kSwatchSize);
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, Qt::black);
    swatch->setPalette(palette);
    return swatch;
}

}  // namespace

// Each build method sets the group pointer that the following addWidget() uses, so the pairs must
// stay in this order.
LOSDetectorDlg::LOSDetectorDlg(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    setSizeGripEnabled(true);
    auto* column = Named(new QVBoxLayout(this), "LOSDetectorDlgLayout");
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);
    BuildBackgroundGroup();
    column->addWidget(m_backgroundGroup);
    column->addSpacing(16);
    BuildViewVolumeGroup();
    column->addWidget(m_detViewVolGroup);
    column->addStretch();
    column->addLayout(BuildButtonRow());
    languageChange();
    // This comes after the texts are set because the size hint depends on them. Each dimension
    // takes the larger value: a hint of 420 by 280 would give 420 by 301.
    resize(QSize(406, 301).expandedTo(minimumSizeHint()));
    Connect();
}

void LOSDetectorDlg::BuildBackgroundGroup()
{
    m_backgroundGroup = Named(new QGroupBox(this), "m_backgroundGroup");
    auto* row = new QHBoxLayout(m_backgroundGroup);
    row->setContentsMargins(11, 11, 11, 11);
    row->setSpacing(6);
    textLabel1 = Named(new QLabel(m_backgroundGroup), "textLabel1");
    m_backgroundColorLabel = MakeColorSwatch(m_backgroundGroup, "m_backgroundColorLabel");
    m_bckgndColorButton = Named(new QPushButton(m_backgroundGroup), "m_bckgndColorButton");
    row->addWidget(textLabel1);
    row->addWidget(m_backgroundColorLabel);
    row->addWidget(m_bckgndColorButton);
    row->addStretch();
}

void LOSDetectorDlg::BuildViewVolumeGroup()
{
    m_detViewVolGroup = Named(new QGroupBox(this), "m_detViewVolGroup");
    auto* grid = new QGridLayout(m_detViewVolGroup);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    textLabel2 = Named(new QLabel(m_detViewVolGroup), "textLabel2");
    m_viewVolColorLabel = MakeColorSwatch(m_detViewVolGroup, "m_viewVolColorLabel");
    m_viewVolColorButton = Named(new QPushButton(m_detViewVolGroup), "m_viewVolColorButton");
    textLabel3 = Named(new QLabel(m_detViewVolGroup), "textLabel3");
    m_tranparencySpinBox = Named(new QSpinBox(m_detViewVolGroup), "m_tranparencySpinBox");
    // The transparency is a whole number from 0 to 100, and the spin box itself keeps entries
    // within that range.
    m_tranparencySpinBox->setRange(0, 100);
    m_tranparencySpinBox->setSingleStep(1);
    m_tranparencySpinBox->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    grid->addWidget(textLabel2, 0, 0);
    grid->addWidget(m_viewVolColorLabel, 0, 1);
    grid->addWidget(m_viewVolColorButton, 0, 2);
    grid->addWidget(textLabel3, 1, 0);
    grid->addWidget(m_tranparencySpinBox, 1, 1);
    // Column 3 holds no widget and absorbs the spare width, which keeps the labels, swatch and
    // buttons together on the left.
    grid->setColumnStretch(3, 1);
}

// The returned layout has no parent yet; the caller has to add it to the dialog's layout, which
// then owns it. The buttons are children of the dialog from the start.
QLayout* LOSDetectorDlg::BuildButtonRow()
{
    auto* row = Named(new QHBoxLayout(), "layout9");
    row->setSpacing(6);
    m_helpButton = Named(new QPushButton(this), "m_helpButton");
    m_helpButton->setAutoDefault(true);
    m_applyButton = Named(new QPushButton(this), "m_applyButton");
    m_okButton = Named(new QPushButton(this), "m_okButton");
    m_okButton->setAutoDefault(true);
    // Enter presses OK unless the focus is on another button that is an automatic default, such as
    // Cancel.
    m_okButton->setDefault(true);
    m_cancelButton = Named(new QPushButton(this), "m_cancelButton");
    m_cancelButton->setAutoDefault(true);
    row->addWidget(m_helpButton);
    row->addStretch();
    row->addWidget(m_applyButton);
    row->addWidget(m_okButton);
    row->addWidget(m_cancelButton);
    return row;
}

// Only buttons are connected. A change in the transparency box triggers nothing here, so its value
// has to be read when the settings are applied.
void LOSDetectorDlg::Connect()
{
    connect(m_okButton, &QPushButton::clicked, this, &LOSDetectorDlg::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &LOSDetectorDlg::reject);
    connect(m_helpButton, &QPushButton::clicked, this, &LOSDetectorDlg::OnHelpButtonClicked);
    connect(m_applyButton, &QPushButton::clicked, this, &LOSDetectorDlg::OnApplyButtonClicked);
    connect(m_bckgndColorButton, &QPushButton::clicked, this, &LOSDetectorDlg::OnBackgroundColorBtnClicked);
    connect(m_viewVolColorButton, &QPushButton::clicked, this, &LOSDetectorDlg::OnViewVolColorBtnClicked);
}

// Touches only texts and shortcuts, so the chosen colours and the transparency survive a repeated
// call. All the widgets must already exist.
void LOSDetectorDlg::languageChange()
{
    setWindowTitle(QStringLiteral("Detector - Target View Settings"));
    m_backgroundGroup->setTitle(QStringLiteral("Background"));
    textLabel1->setText(QStringLiteral("Background color:"));
    m_bckgndColorButton->setText(QStringLiteral("Choose"));
    m_detViewVolGroup->setTitle(QStringLiteral("Detector Viewing Volume"));
    textLabel2->setText(QStringLiteral("Viewing volume color:"));
    m_viewVolColorButton->setText(QStringLiteral("Choose"));
    textLabel3->setText(QStringLiteral("Transparency:"));
    m_helpButton->setText(QStringLiteral("&Help"));
    // The shortcut is set after the text, because setText() installs the one from the ampersand
    // and would overwrite F1.
    m_helpButton->setShortcut(QKeySequence(Qt::Key_F1));
    m_applyButton->setText(QStringLiteral("Apply"));
    m_okButton->setText(QStringLiteral("&OK"));
    // The empty sequence removes the shortcut setText() has just derived from the ampersand.
    // Setting the text again later would bring it back, so this call has to come second, as it
    // does for Cancel below.
    m_okButton->setShortcut(QKeySequence());
    m_cancelButton->setText(QStringLiteral("&Cancel"));
    m_cancelButton->setShortcut(QKeySequence());
}

void LOSDetectorDlg::OnBackgroundColorBtnClicked() { ReportNotImplemented(kForm, "OnBackgroundColorBtnClicked()"); }
void LOSDetectorDlg::OnViewVolColorBtnClicked() { ReportNotImplemented(kForm, "OnViewVolColorBtnClicked()"); }
void LOSDetectorDlg::OnHelpButtonClicked() { ReportNotImplemented(kForm, "OnHelpButtonClicked()"); }
void LOSDetectorDlg::OnApplyButtonClicked() { ReportNotImplemented(kForm, "OnApplyButtonClicked()"); }
