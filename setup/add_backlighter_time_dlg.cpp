/*
 * Builds a dialog that asks for one time and the backlighter parameters that go with it, stacked
 * as a time row, three titled groups and a row of buttons. The constructor makes the outer column
 * and both rows itself, and has one Build function per group create that group with its fields.
 * Placing the groups in the column stays with the constructor, so their order is set in one place.
 * All widgets are created without text; languageChange fills it in afterwards and therefore needs
 * every one of them to exist.
 */
#include "setup/add_backlighter_time_dlg.h"

#include "setup/form_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves both as the object name when the caller gives none and as the form name the slots pass
// on.
constexpr const char* kForm = "AddBacklighterTimeDlg";

// A label and its line edit as one row of a grid.
void AddRow(QGridLayout* grid, QLabel* label, QLineEdit* edit)
{
    // An empty QGridLayout already counts one row, so the first pair lands in row 1 and row 0
    // stays empty; the three pairs of the line group take rows 1, 2 and 3.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
}

}  // namespace

AddBacklighterTimeDlg::AddBacklighterTimeDlg(QWidget* parent, const QString& name, bool modal,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name counts as empty too, so it also falls back to kForm.
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    resize(359, 404);
    // Given the dialog as parent, this layout becomes the dialog's own; the rows are made without
    // a parent and pass to it through addLayout.
    auto* column = new QVBoxLayout(this);

    auto* timeRow = new QHBoxLayout;
    m_timeLabel = Named(new QLabel(this), "m_timeLabel");
    m_timeEdit = Named(new QLineEdit(this), "m_timeEdit");
    timeRow->addWidget(m_timeLabel);
    timeRow->addWidget(m_timeEdit);
    column->addLayout(timeRow);

    // These must run before the addWidget calls below, which use the group pointers they set. Qt's
    // default tab order follows the order of creation, so moving a call also changes how Tab walks
    // through the fields.
    BuildLineGroup();
    BuildContinuumGroup();
    BuildFileGroup();
    column->addWidget(m_lineBacklighterGroupBox);
    column->addWidget(m_continuumBacklighterGroupBox);
    column->addWidget(m_fileBacklighterGroupBox);
    // Takes up spare height when the dialog is enlarged, keeping the groups together at the top
    // and the buttons at the bottom.
    column->addStretch();

    auto* buttonRow = new QHBoxLayout;
    m_helpButton = Named(new QPushButton(this), "m_helpButton");
    m_okButton = Named(new QPushButton(this), "m_okButton");
    m_cancelButton = Named(new QPushButton(this), "m_cancelButton");
    buttonRow->addWidget(m_helpButton);
    // The stretch between them holds Help at the left edge and pushes OK and Cancel to the right.
    buttonRow->addStretch();
    buttonRow->addWidget(m_okButton);
    buttonRow->addWidget(m_cancelButton);
    column->addLayout(buttonRow);

    // Comes after the last widget is created, since it writes through every label, group and
    // button pointer.
    languageChange();
    connect(m_okButton, &QPushButton::clicked, this, &AddBacklighterTimeDlg::OnOKButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &AddBacklighterTimeDlg::OnCancelButton);
    connect(m_helpButton, &QPushButton::clicked, this, &AddBacklighterTimeDlg::OnHelpButton);
    connect(m_fileBrowseButton, &QPushButton::clicked, this, &AddBacklighterTimeDlg::OnBrowseFileBLButton);
}

void AddBacklighterTimeDlg::BuildLineGroup()
{
    // The group belongs to the dialog and the fields to the group, so Qt deletes them all with the
    // dialog.
    m_lineBacklighterGroupBox = Named(new QGroupBox(this), "m_lineBacklighterGroupBox");
    auto* grid = new QGridLayout(m_lineBacklighterGroupBox);
    m_lineMinPhotonEnergyLabel = Named(new QLabel(m_lineBacklighterGroupBox), "m_lineMinPhotonEnergyLabel");
    m_lineMinPhotonEnergyEdit = Named(new QLineEdit(m_lineBacklighterGroupBox), "m_lineMinPhotonEnergyEdit");
    m_lineMaxPhotonEnergyLabel = Named(new QLabel(m_lineBacklighterGroupBox), "m_lineMaxPhotonEnergyLabel");
    m_lineMaxPhotonEnergyEdit = Named(new QLineEdit(m_lineBacklighterGroupBox), "m_lineMaxPhotonEnergyEdit");
    m_lineBrightnessTempLabel = Named(new QLabel(m_lineBacklighterGroupBox), "m_lineBrightnessTempLabel");
    m_lineBrightnessTempEdit = Named(new QLineEdit(m_lineBacklighterGroupBox), "m_lineBrightnessTempEdit");
    AddRow(grid, m_lineMinPhotonEnergyLabel, m_lineMinPhotonEnergyEdit);
    AddRow(grid, m_lineMaxPhotonEnergyLabel, m_lineMaxPhotonEnergyEdit);
    AddRow(grid, m_lineBrightnessTempLabel, m_lineBrightnessTempEdit);
}

void AddBacklighterTimeDlg::BuildContinuumGroup()
{
    m_continuumBacklighterGroupBox = Named(new QGroupBox(this), "m_continuumBacklighterGroupBox");
    auto* grid = new QGridLayout(m_continuumBacklighterGroupBox);
    m_contDriveTempLabel = Named(new QLabel(m_continuumBacklighterGroupBox), "m_contDriveTempLabel");
    m_contDriveTempEdit = Named(new QLineEdit(m_continuumBacklighterGroupBox), "m_contDriveTempEdit");
    AddRow(grid, m_contDriveTempLabel, m_contDriveTempEdit);
}

void AddBacklighterTimeDlg::BuildFileGroup()
{
    m_fileBacklighterGroupBox = Named(new QGroupBox(this), "m_fileBacklighterGroupBox");
    auto* grid = new QGridLayout(m_fileBacklighterGroupBox);
    m_label0 = Named(new QLabel(m_fileBacklighterGroupBox), "m_label0");
    m_filepathEdit = Named(new QLineEdit(m_fileBacklighterGroupBox), "m_filepathEdit");
    m_fileBrowseButton = Named(new QPushButton(m_fileBacklighterGroupBox), "m_fileBrowseButton");
    // Cells are given by number here because this row has a third widget, the browse button, which
    // AddRow has no place for.
    grid->addWidget(m_label0, 0, 0);
    grid->addWidget(m_filepathEdit, 0, 1);
    grid->addWidget(m_fileBrowseButton, 0, 2);
    m_intensityMultLabel = Named(new QLabel(m_fileBacklighterGroupBox), "m_intensityMultLabel");
    m_intensityMultEdit = Named(new QLineEdit(m_fileBacklighterGroupBox), "m_intensityMultEdit");
    m_intensityMultEdit->setFixedWidth(80);
    grid->addWidget(m_intensityMultLabel, 1, 0);
    // Without the alignment, an edit fixed at 80 pixels would be centred in its wider cell instead
    // of lining up with the path edit above.
    grid->addWidget(m_intensityMultEdit, 1, 1, Qt::AlignLeft);
}

// Touches titles, labels and button texts but none of the line edits, so calling it again leaves
// what the user typed as it was.
void AddBacklighterTimeDlg::languageChange()
{
    setWindowTitle(QStringLiteral("Set Backlighter Params for Specified Time Step"));
    m_timeLabel->setText(QStringLiteral("Time (sec):"));
    m_lineBacklighterGroupBox->setTitle(QStringLiteral("Line Backlighter Parameters"));
    m_lineMinPhotonEnergyLabel->setText(QStringLiteral("Min. Photon Energy (eV):"));
    m_lineMaxPhotonEnergyLabel->setText(QStringLiteral("Max. Photon Energy (eV):"));
    m_lineBrightnessTempLabel->setText(QStringLiteral("Brightness Temperature (eV):"));
    m_continuumBacklighterGroupBox->setTitle(QStringLiteral("Continuum Backlighter Parameters"));
    m_contDriveTempLabel->setText(QStringLiteral("Planckian Temperature (eV)"));
    m_fileBacklighterGroupBox->setTitle(QStringLiteral("Backlighter Data File"));
    m_label0->setText(QStringLiteral("Filepath:"));
    m_fileBrowseButton->setText(QStringLiteral("Browse..."));
    m_intensityMultLabel->setText(QStringLiteral("Intensity Multiplier:"));
    m_helpButton->setText(QStringLiteral("Help"));
    // The ampersand makes the next letter the shortcut: Alt+O here and Alt+C for Cancel on
    // platforms that use mnemonics.
    m_okButton->setText(QStringLiteral("&OK"));
    m_cancelButton->setText(QStringLiteral("&Cancel"));
}

// The slot's signature is passed as plain text that the compiler does not check, so renaming a
// slot means changing its literal as well.
void AddBacklighterTimeDlg::OnOKButton() { ReportNotImplemented(kForm, "OnOKButton()"); }
void AddBacklighterTimeDlg::OnCancelButton() { ReportNotImplemented(kForm, "OnCancelButton()"); }
void AddBacklighterTimeDlg::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void AddBacklighterTimeDlg::OnBrowseFileBLButton() { ReportNotImplemented(kForm, "OnBrowseFileBLButton()"); }
