/*
 * Builds the widgets of the backlighter form, lays them out, gives them their texts and connects
 * their signals. The constructor fixes the order: the builders create the widgets, languageChange
 * then fills in titles, labels and combo entries, and Connect comes last because it needs the
 * finished buttons. The builders nest, so the spectral group builds the units and time-step boxes
 * inside it, and the spot group builds the two pages of its stack. User actions reach virtual
 * slots, whose versions here just report that they are not implemented.
 */
#include "setup/backlighter_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the object name when the caller gives none and as the form name in the slots'
// reports.
constexpr const char* kForm = "BacklighterParamsWgt";

// Clearing first lets languageChange run again without doubling the entries. Refilling also puts
// the selection back on the first entry, so a choice made earlier has to be set again afterwards.
void SetItems(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
}

}  // namespace

// A virtual call made from this constructor reaches the version in this class, not a derived one,
// so languageChange here sets the form's own texts. The widget pointers hold no usable value until
// the builders have run.
BacklighterParamsWgt::BacklighterParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(640, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    BuildSpectralTypeGroup();
    // The stretch of 1 gives spare height to the spectral group, while the spot group and the
    // button row keep their own.
    column->addWidget(m_spectralButtonGroup, 1);
    BuildSpotGroup();
    column->addWidget(m_finiteSizeGroupBox);
    // The help, back and next buttons come from this call, as no builder makes them, so it has to
    // precede Connect.
    Frame19 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    Frame19->setObjectName(QStringLiteral("Frame19"));
    column->addWidget(Frame19);
    languageChange();
    Connect();
}

// Lays the radio buttons out in two columns of three, with the boundary combo and the units box in
// a third column next to the choices they belong to. The time-step box runs across all three
// columns below.
void BacklighterParamsWgt::BuildSpectralTypeGroup()
{
    m_spectralButtonGroup = Named(new QGroupBox(this), "m_spectralButtonGroup");
    // The button group draws nothing; it makes the radio buttons exclusive, so checking one clears
    // the others.
    m_spectralButtons = new QButtonGroup(this);
    auto* grid = new QGridLayout(m_spectralButtonGroup);
    grid->setContentsMargins(6, 4, 6, 4);
    const struct {
        // A reference to the member pointer, so the loop below can create the button and store it
        // in the member in one step. With a plain pointer here the members would stay unset.
        QRadioButton*& button;
        const char* name;
        int row;
        int column;
    } radios[] = {
        {m_noneButton, "m_noneButton", 0, 0},
        {m_lineButton, "m_lineButton", 1, 0},
        {m_continuumButton, "m_continuumButton", 2, 0},
        {m_lineContinuumButton, "m_lineContinuumButton", 0, 1},
        {m_fileButton, "m_fileButton", 1, 1},
        {m_useExtRadSrcButton, "m_useExtRadSrcButton", 2, 1},
    };
    for (const auto& radio : radios) {
        radio.button = Named(new QRadioButton(m_spectralButtonGroup), radio.name);
        m_spectralButtons->addButton(radio.button);
        grid->addWidget(radio.button, radio.row, radio.column);
    }
    // Gives the group a checked button from the start. Nothing is connected yet, and setChecked
    // does not emit clicked in any case.
    m_noneButton->setChecked(true);
    m_extRadSourceCombo = Named(new QComboBox(m_spectralButtonGroup), "m_extRadSourceCombo");
    // Row 2, column 2 is the cell to the right of the external radiation source button.
    grid->addWidget(m_extRadSourceCombo, 2, 2);
    BuildFileUnitsGroup();
    // Spans rows 0 and 1, so the units box stands to the right of the file button and ends above
    // the boundary combo.
    grid->addWidget(m_fileUnitsGroupBox, 0, 2, 2, 1);
    BuildTimeStepGroup();
    grid->addWidget(m_timeDepParamsGroupBox, 3, 0, 1, 3);
    // Row 3 takes the spare height, so the time-step list grows with the window and the radio
    // buttons stay close together.
    grid->setRowStretch(3, 1);
}

// Needs m_spectralButtonGroup as parent, so it runs from within BuildSpectralTypeGroup, which also
// places the box in its grid. The combos stay empty until languageChange fills them.
void BacklighterParamsWgt::BuildFileUnitsGroup()
{
    m_fileUnitsGroupBox = Named(new QGroupBox(m_spectralButtonGroup), "m_fileUnitsGroupBox");
    auto* grid = new QGridLayout(m_fileUnitsGroupBox);
    grid->setContentsMargins(6, 2, 6, 2);
    textLabel1 = Named(new QLabel(m_fileUnitsGroupBox), "textLabel1");
    m_filePhotEnergyUnitsCombo = Named(new QComboBox(m_fileUnitsGroupBox), "m_filePhotEnergyUnitsCombo");
    textLabel2 = Named(new QLabel(m_fileUnitsGroupBox), "textLabel2");
    m_fileIntensityUnitsCombo = Named(new QComboBox(m_fileUnitsGroupBox), "m_fileIntensityUnitsCombo");
    grid->addWidget(textLabel1, 0, 0);
    grid->addWidget(m_filePhotEnergyUnitsCombo, 0, 1);
    grid->addWidget(textLabel2, 1, 0);
    grid->addWidget(m_fileIntensityUnitsCombo, 1, 1);
}

// Puts the list on the left, taking all spare width, and its three buttons in a column on the
// right. The list's columns come into being with the header labels in languageChange.
void BacklighterParamsWgt::BuildTimeStepGroup()
{
    m_timeDepParamsGroupBox = Named(new QGroupBox(m_spectralButtonGroup), "m_timeDepParamsGroupBox");
    auto* row = new QHBoxLayout(m_timeDepParamsGroupBox);
    row->setContentsMargins(4, 4, 4, 4);
    m_spectralListView = Named(new QTreeWidget(m_timeDepParamsGroupBox), "m_spectralListView");
    m_spectralListView->header()->setStretchLastSection(true);
    row->addWidget(m_spectralListView, 1);
    // Created without a parent; addLayout below hands it to the row, which then owns it.
    auto* buttons = new QVBoxLayout;
    m_addButton = Named(new QPushButton(m_timeDepParamsGroupBox), "m_addButton");
    m_editButton = Named(new QPushButton(m_timeDepParamsGroupBox), "m_editButton");
    m_deleteButton = Named(new QPushButton(m_timeDepParamsGroupBox), "m_deleteButton");
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_deleteButton);
    // The stretch keeps the buttons at the top instead of spreading them over the height of the
    // list.
    buttons->addStretch();
    row->addLayout(buttons);
}

// Puts the choice of profile above a stack that shows one page of size fields at a time. The stack
// has to exist before the two page builders run, since each adds its page to it.
void BacklighterParamsWgt::BuildSpotGroup()
{
    m_finiteSizeGroupBox = Named(new QGroupBox(this), "m_finiteSizeGroupBox");
    auto* column = new QVBoxLayout(m_finiteSizeGroupBox);
    column->setContentsMargins(4, 4, 4, 4);
    m_blIntensityProfileBtnGroup = Named(new QGroupBox(m_finiteSizeGroupBox), "m_blIntensityProfileBtnGroup");
    auto* profile = new QHBoxLayout(m_blIntensityProfileBtnGroup);
    profile->setContentsMargins(6, 2, 6, 2);
    m_uniformBLBtn = Named(new QRadioButton(m_blIntensityProfileBtnGroup), "m_uniformBLBtn");
    m_distributedBLBtn = Named(new QRadioButton(m_blIntensityProfileBtnGroup), "m_distributedBLBtn");
    profile->addWidget(m_uniformBLBtn);
    profile->addWidget(m_distributedBLBtn);
    profile->addStretch();
    column->addWidget(m_blIntensityProfileBtnGroup);
    m_spotSizeParamsWgtStack = Named(new QStackedWidget(m_finiteSizeGroupBox), "m_spotSizeParamsWgtStack");
    // The order of these two calls sets the page indexes: uniform is 0 and distributed is 1. The
    // derived page switches by these numbers, so swapping the calls would show the wrong fields.
    BuildUniformSpotPage();
    BuildDistributedSpotPage();
    column->addWidget(m_spotSizeParamsWgtStack);
}

void BacklighterParamsWgt::BuildUniformSpotPage()
{
    m_uniformBLPage = Named(new QWidget(m_spotSizeParamsWgtStack), "m_uniformBLPage");
    auto* layout = new QVBoxLayout(m_uniformBLPage);
    layout->setContentsMargins(0, 0, 0, 0);
    m_uniformBLGroupBox = Named(new QGroupBox(m_uniformBLPage), "m_uniformBLGroupBox");
    auto* grid = new QGridLayout(m_uniformBLGroupBox);
    m_uniformSpotRadiusTextLabel = Named(new QLabel(m_uniformBLGroupBox), "m_uniformSpotRadiusTextLabel");
    m_uniformSpotRadiuslLneEdit = Named(new QLineEdit(m_uniformBLGroupBox), "m_uniformSpotRadiuslLneEdit");
    textLabel2_2_2 = Named(new QLabel(m_uniformBLGroupBox), "textLabel2_2_2");
    grid->addWidget(m_uniformSpotRadiusTextLabel, 0, 0);
    grid->addWidget(m_uniformSpotRadiuslLneEdit, 0, 1);
    grid->addWidget(textLabel2_2_2, 0, 2);
    // The empty row 1 takes the spare height and keeps the single field at the top of the box. The
    // stack is as tall as its taller page, so there can be height to spare.
    grid->setRowStretch(1, 1);
    layout->addWidget(m_uniformBLGroupBox);
    m_spotSizeParamsWgtStack->addWidget(m_uniformBLPage);
}

// Creates the labels and edits first and places them from a table afterwards. Fields without a
// unit have a null entry, and their unit cell stays empty.
void BacklighterParamsWgt::BuildDistributedSpotPage()
{
    m_distributedBLPage = Named(new QWidget(m_spotSizeParamsWgtStack), "m_distributedBLPage");
    auto* layout = new QVBoxLayout(m_distributedBLPage);
    layout->setContentsMargins(0, 0, 0, 0);
    // The local box is the same widget as the member, under a shorter name for use as parent.
    QWidget* box = m_finiteSizeParamsGroupBox = Named(new QGroupBox(m_distributedBLPage), "m_finiteSizeParamsGroupBox");
    auto* grid = new QGridLayout(box);
    m_spotRadiusTextLabel = Named(new QLabel(box), "m_spotRadiusTextLabel");
    m_spotRadiuslLneEdit = Named(new QLineEdit(box), "m_spotRadiuslLneEdit");
    textLabel2_2 = Named(new QLabel(box), "textLabel2_2");
    m_radialPtsTextLabel = Named(new QLabel(box), "m_radialPtsTextLabel");
    m_numRadialPointsLineEdit = Named(new QLineEdit(box), "m_numRadialPointsLineEdit");
    m_azimuthPtsTextLabel = Named(new QLabel(box), "m_azimuthPtsTextLabel");
    m_numAzimuthPointsLineEdit = Named(new QLineEdit(box), "m_numAzimuthPointsLineEdit");
    m_superGTextLabel = Named(new QLabel(box), "m_superGTextLabel");
    m_superGaussExpLineEdit = Named(new QLineEdit(box), "m_superGaussExpLineEdit");
    m_foilAngleTextLabel = Named(new QLabel(box), "m_foilAngleTextLabel");
    m_foilAngleLineEdit = Named(new QLineEdit(box), "m_foilAngleLineEdit");
    textLabel7 = Named(new QLabel(box), "textLabel7");
    // Two columns of fields keep the page low enough for the window.
    const struct {
        QLabel* label;
        QLineEdit* edit;
        QLabel* unit;
        int row, column;
    } fields[] = {
        {m_spotRadiusTextLabel, m_spotRadiuslLneEdit, textLabel2_2, 0, 0},
        {m_radialPtsTextLabel, m_numRadialPointsLineEdit, nullptr, 1, 0},
        {m_azimuthPtsTextLabel, m_numAzimuthPointsLineEdit, nullptr, 2, 0},
        {m_superGTextLabel, m_superGaussExpLineEdit, nullptr, 0, 3},
        {m_foilAngleTextLabel, m_foilAngleLineEdit, textLabel7, 1, 3},
    };
    // Each field takes three grid columns: label, edit and unit. The foil angle at row 1, column 3
    // has its label in column 3, its edit in column 4 and its unit in column 5, clear of the first
    // set in columns 0 to 2.
    for (const auto& field : fields) {
        grid->addWidget(field.label, field.row, field.column);
        grid->addWidget(field.edit, field.row, field.column + 1);
        if (field.unit != nullptr)
            grid->addWidget(field.unit, field.row, field.column + 2);
    }
    layout->addWidget(box);
    m_spotSizeParamsWgtStack->addWidget(m_distributedBLPage);
}

// The slots are virtual, so a pointer to a slot of this class still calls a derived class's
// override when the signal arrives. A derived page therefore must not connect these buttons again,
// or its slot would run twice for each click.
void BacklighterParamsWgt::Connect()
{
    const struct {
        QAbstractButton* button;
        void (BacklighterParamsWgt::*slot)();
    } clicks[] = {
        {m_noneButton, &BacklighterParamsWgt::OnNoneRadio},
        {m_lineButton, &BacklighterParamsWgt::OnLineRadio},
        {m_continuumButton, &BacklighterParamsWgt::OnContinuumRadio},
        {m_lineContinuumButton, &BacklighterParamsWgt::OnLineContinuumRadio},
        {m_useExtRadSrcButton, &BacklighterParamsWgt::OnUseExtRadSrcRadio},
        {m_fileButton, &BacklighterParamsWgt::OnFileRadio},
        {m_addButton, &BacklighterParamsWgt::OnAddButton},
        {m_editButton, &BacklighterParamsWgt::OnEditButton},
        {m_deleteButton, &BacklighterParamsWgt::OnDeleteButton},
        {m_uniformBLBtn, &BacklighterParamsWgt::OnUniformBLRadio},
        {m_distributedBLBtn, &BacklighterParamsWgt::OnDistributedBLRadio},
    };
    // The clicked signal comes from the user or from click(), not from setChecked. Code that
    // checks a radio button itself has to call the matching slot too if it wants the slot's
    // effects.
    for (const auto& click : clicks)
        connect(click.button, &QAbstractButton::clicked, this, click.slot);
    ConnectPageButtons(this);
    // The signal also carries a column number, which the lambda drops because the slot takes the
    // row alone.
    connect(m_spectralListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OnDoubleClickSpectralListViewItem(item); });
}

// Sets all visible texts in one place and needs every widget to exist. It also refills the two
// unit combos, so running it again resets their selection.
void BacklighterParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Set Backlighter Parameters"));
    m_spectralButtonGroup->setTitle(QStringLiteral("Backlighter Spectral Type"));
    m_noneButton->setText(QStringLiteral("None"));
    m_lineButton->setText(QStringLiteral("Line"));
    m_continuumButton->setText(QStringLiteral("Continuum"));
    m_lineContinuumButton->setText(QStringLiteral("Line + Continuum"));
    m_fileButton->setText(QStringLiteral("File"));
    m_useExtRadSrcButton->setText(QStringLiteral("Use External Radiation Source"));
    m_fileUnitsGroupBox->setTitle(QStringLiteral("Units in file"));
    textLabel1->setText(QStringLiteral("Photon Energy:"));
    // The position of an entry is what the derived page stores as the photon energy unit: 0 for
    // eV, 1 for keV, 2 for angstroms. Changing the order would change the meaning of stored
    // values.
    SetItems(m_filePhotEnergyUnitsCombo, {QStringLiteral("eV"), QStringLiteral("keV"), QStringLiteral("angstroms")});
    textLabel2->setText(QStringLiteral("Intensity:"));
    SetItems(m_fileIntensityUnitsCombo, {QStringLiteral("erg/cm2/s/ster/eV")});
    m_timeDepParamsGroupBox->setTitle(QStringLiteral("Time-Dependent Backlighter Parameters"));
    // Setting seven labels also widens the tree to seven columns. Their order has to agree with
    // the column numbers by which the derived page sizes, aligns and hides them.
    m_spectralListView->setHeaderLabels({QStringLiteral("Time (s)"), QStringLiteral("Line Min Photon E (eV)"),
                                         QStringLiteral("Line Max Photon E (eV)"),
                                         QStringLiteral("Line Brightness T (eV)"), QStringLiteral("Continuum T (eV)"),
                                         QStringLiteral("File Intensity Mult."), QStringLiteral("Filepath")});
    m_addButton->setText(QStringLiteral("Add..."));
    m_editButton->setText(QStringLiteral("Edit..."));
    m_deleteButton->setText(QStringLiteral("Delete"));
    m_blIntensityProfileBtnGroup->setTitle(QStringLiteral("Backlighter Intensity Profile"));
    m_uniformBLBtn->setText(QStringLiteral("Uniform"));
    m_distributedBLBtn->setText(QStringLiteral("Distributed"));
    m_uniformBLGroupBox->setTitle(QStringLiteral("Uniform Backlighter Spot Size Parameters"));
    m_uniformSpotRadiusTextLabel->setText(QStringLiteral("Spot radius:"));
    textLabel2_2_2->setText(QStringLiteral("microns"));
    m_finiteSizeParamsGroupBox->setTitle(QStringLiteral("Distributed Backlighter Spot Size Parameters"));
    m_spotRadiusTextLabel->setText(QStringLiteral("Spot radius (1/e value):"));
    textLabel2_2->setText(QStringLiteral("microns"));
    m_radialPtsTextLabel->setText(QStringLiteral("Number of radial points:"));
    m_azimuthPtsTextLabel->setText(QStringLiteral("Number of azimuthal points:"));
    m_superGTextLabel->setText(QStringLiteral("Superguassian exponent:"));
    m_foilAngleTextLabel->setText(QStringLiteral("Angle of foil w.r.t. the vertical:"));
    textLabel7->setText(QStringLiteral("degrees"));
}

// These bodies run when a derived class has not overridden the slot. The text passed on names the
// form and the slot.
void BacklighterParamsWgt::OnNoneRadio() { ReportNotImplemented(kForm, "OnNoneRadio()"); }
void BacklighterParamsWgt::OnLineRadio() { ReportNotImplemented(kForm, "OnLineRadio()"); }
void BacklighterParamsWgt::OnContinuumRadio() { ReportNotImplemented(kForm, "OnContinuumRadio()"); }
void BacklighterParamsWgt::OnLineContinuumRadio() { ReportNotImplemented(kForm, "OnLineContinuumRadio()"); }
void BacklighterParamsWgt::OnUseExtRadSrcRadio() { ReportNotImplemented(kForm, "OnUseExtRadSrcRadio()"); }
void BacklighterParamsWgt::OnFileRadio() { ReportNotImplemented(kForm, "OnFileRadio()"); }
void BacklighterParamsWgt::OnAddButton() { ReportNotImplemented(kForm, "OnAddButton()"); }
void BacklighterParamsWgt::OnEditButton() { ReportNotImplemented(kForm, "OnEditButton()"); }
void BacklighterParamsWgt::OnDeleteButton() { ReportNotImplemented(kForm, "OnDeleteButton()"); }
void BacklighterParamsWgt::OnUniformBLRadio() { ReportNotImplemented(kForm, "OnUniformBLRadio()"); }
void BacklighterParamsWgt::OnDistributedBLRadio() { ReportNotImplemented(kForm, "OnDistributedBLRadio()"); }
// The row is left unnamed because the report does not use it.
void BacklighterParamsWgt::OnDoubleClickSpectralListViewItem(QTreeWidgetItem*)
{
    ReportNotImplemented(kForm, "OnDoubleClickSpectralListViewItem(QTreeWidgetItem*)");
}
void BacklighterParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void BacklighterParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void BacklighterParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
