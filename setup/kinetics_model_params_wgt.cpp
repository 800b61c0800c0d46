/*
 * Builds the form for the atomic kinetics settings: a model group on top, five tabs of advanced
 * settings below it and the page buttons at the bottom. The constructor calls one builder per
 * part, each of which creates its widgets without texts and keeps them in member pointers. Only
 * when every widget exists does languageChange fill in the texts and ConnectSlots wire the
 * signals, since both go through those pointers. The handlers here merely report that they are not
 * implemented; the form itself neither loads nor stores a setting.
 */
#include "setup/kinetics_model_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the default object name and as the form name in the handlers' reports.
constexpr const char* kForm = "KineticsModelParamsWgt";

// Adds a label and an edit as the next row of the grid.
void AddRow(QGridLayout* grid, QWidget* parent, QLabel*& label, const char* labelName, QLineEdit*& edit,
            const char* editName)
{
    // A new QGridLayout already counts one row, so the first pair in an empty grid lands in row 1
    // and row 0 stays empty without taking height. The pointers are passed by reference because
    // the members themselves are set here; the label gets its text later, in languageChange.
    const int row = grid->rowCount();
    label = Named(new QLabel(parent), labelName);
    edit = Named(new QLineEdit(parent), editName);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
}

}  // namespace

// The order of the steps is binding: a widget added to the form has to be created before
// languageChange, setTabOrder and ConnectSlots run, because they use the member pointers without
// testing them.
KineticsModelParamsWgt::KineticsModelParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildModelGroup());
    m_advancedTabWgt = Named(new QTabWidget(this), "m_advancedTabWgt");
    // The tabs get empty titles now and their texts by index in languageChange. The order of these
    // addTab calls must therefore agree with the tab constants used there; a tab inserted in the
    // middle shifts all that follow.
    m_advancedTabWgt->addTab(BuildMultipliersTab(), QString());
    m_advancedTabWgt->addTab(BuildGridTab(), QString());
    m_advancedTabWgt->addTab(BuildTransitionsTab(), QString());
    // The page, group and check box members are passed by reference and set inside the call, which
    // lets two tabs of the same layout share one builder.
    m_advancedTabWgt->addTab(BuildSingleOptionTab(PopulsTab, "PopulsTab", m_populsSolnMethodGroupBox,
                                                  "m_populsSolnMethodGroupBox", m_convergenceAlgCheckBox,
                                                  "m_convergenceAlgCheckBox"),
                             QString());
    m_advancedTabWgt->addTab(BuildSingleOptionTab(m_outputPage, "m_outputPage", m_outputGroupBox, "m_outputGroupBox",
                                                  m_writeHeatCoolCheckBox, "m_writeHeatCoolCheckBox"),
                             QString());
    column->addWidget(m_advancedTabWgt);
    // Takes up spare height above the button frame, so the buttons stay at the lower edge when the
    // form grows.
    column->addStretch();
    // The call also sets the three button pointers, so it has to come before the tab order and the
    // connections.
    Frame24 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    Frame24->setObjectName(QStringLiteral("Frame24"));
    column->addWidget(Frame24);
    languageChange();
    // Each call places its second widget right after its first, so the chain only holds when
    // written in this sequence: photo-process box, Back, Next, Help.
    setTabOrder(m_photoProcessesCombo, m_backButton);
    setTabOrder(m_backButton, m_nextButton);
    setTabOrder(m_nextButton, m_helpButton);
    ConnectSlots();
    // The form opens at no less than 616 by 606; a fixed minimum would
    // squeeze its controls where its layout needs more, and in the set-up
    // window its layout's minimum is what counts.
    resize(QSize(616, 606).expandedTo(minimumSizeHint()));
}

// The two radios exclude each other because they share the group box as parent, which is Qt's
// default for radio buttons; moving one into another container would break that. Neither is
// checked here, so the form starts without a chosen model until other code sets one.
QGroupBox* KineticsModelParamsWgt::BuildModelGroup()
{
    buttonGroup9 = Named(new QGroupBox(this), "buttonGroup9");
    auto* row = new QHBoxLayout(buttonGroup9);
    auto* column = new QVBoxLayout;
    m_lteRadio = Named(new QRadioButton(buttonGroup9), "m_lteRadio");
    m_collRadRadio = Named(new QRadioButton(buttonGroup9), "m_collRadRadio");
    column->addWidget(m_lteRadio);
    column->addWidget(m_collRadRadio);
    auto* grid = new QGridLayout;
    m_photoexcitationLabel = Named(new QLabel(buttonGroup9), "m_photoexcitationLabel");
    m_photoProcessesCombo = Named(new QComboBox(buttonGroup9), "m_photoProcessesCombo");
    // Being editable, the box accepts typed text as well as its entries, so a reader of its
    // current text cannot assume it is one of the list. The entries are not filled in by this
    // form.
    m_photoProcessesCombo->setEditable(true);
    m_shortCharLabel = Named(new QLabel(buttonGroup9), "m_shortCharLabel");
    m_numSCCellsLineEdit = Named(new QLineEdit(buttonGroup9), "m_numSCCellsLineEdit");
    grid->addWidget(m_photoexcitationLabel, 0, 0);
    // The box spans two columns while the cell-count edit below keeps to one, which lets the box
    // be the wider of the two.
    grid->addWidget(m_photoProcessesCombo, 0, 1, 1, 2);
    grid->addWidget(m_shortCharLabel, 1, 0);
    grid->addWidget(m_numSCCellsLineEdit, 1, 1);
    column->addLayout(grid);
    row->addLayout(column);
    m_advancedButton = Named(new QPushButton(buttonGroup9), "m_advancedButton");
    // Bottom alignment keeps the button at its natural height, level with the last row, instead of
    // centring it beside the whole column.
    row->addWidget(m_advancedButton, 0, Qt::AlignBottom);
    return buttonGroup9;
}

QWidget* KineticsModelParamsWgt::BuildMultipliersTab()
{
    // Created without a parent: addTab in the constructor takes the page over. A page built but
    // not added to the tab widget would have no owner. The same holds for the other tab builders.
    tab = Named(new QWidget, "tab");
    auto* column = new QVBoxLayout(tab);
    m_advancedSettingsGroupBox = Named(new QGroupBox(tab), "m_advancedSettingsGroupBox");
    auto* grid = new QGridLayout(m_advancedSettingsGroupBox);
    QWidget* group = m_advancedSettingsGroupBox;
    textLabel1 = Named(new QLabel(group), "textLabel1");
    // The heading sits over the edit column and has to be placed before the first AddRow, which
    // continues from the grid's row count.
    grid->addWidget(textLabel1, 0, 1);
    AddRow(grid, group, m_multCollExcDexLabel, "m_multCollExcDexLabel", m_multCollExcDexEdit, "m_multCollExcDexEdit");
    AddRow(grid, group, m_multCollIonizRecLabel, "m_multCollIonizRecLabel", m_multCollIonizRecEdit,
           "m_multCollIonizRecEdit");
    AddRow(grid, group, m_multPhotoExcDexLabel, "m_multPhotoExcDexLabel", m_multPhotoExcDexEdit,
           "m_multPhotoExcDexEdit");
    AddRow(grid, group, m_multPhotoIonizRecLabel, "m_multPhotoIonizRecLabel", m_multPhotoIonizRecEdit,
           "m_multPhotoIonizRecEdit");
    AddRow(grid, group, m_multSponEmisLabel, "m_multSponEmisLabel", m_multSponEmisEdit, "m_multSponEmisEdit");
    AddRow(grid, group, m_multRadiativeRecLabel, "m_multRadiativeRecLabel", m_multRadiativeRecEdit,
           "m_multRadiativeRecEdit");
    AddRow(grid, group, m_multAutoizDielRecLabel, "m_multAutoizDielRecLabel", m_multAutoizDielRecEdit,
           "m_multAutoizDielRecEdit");
    m_resetToDefaultsButton = Named(new QPushButton(group), "m_resetToDefaultsButton");
    // Placed below whatever rows exist: the heading is row 0 and the seven multipliers rows 1 to
    // 7, so the button goes to row 8. Adding another multiplier above moves it down by itself.
    grid->addWidget(m_resetToDefaultsButton, grid->rowCount(), 1);
    column->addWidget(m_advancedSettingsGroupBox);
    return tab;
}

// Stacks three groups, each with its own layout, so row numbers start again in each: the frequency
// settings fill rows 1 to 3 of their grid, the angle counts rows 1 and 2 of theirs.
QWidget* KineticsModelParamsWgt::BuildGridTab()
{
    tab_2 = Named(new QWidget, "tab_2");
    auto* column = new QVBoxLayout(tab_2);
    m_gridAdvancedSettingsGroupBox = Named(new QGroupBox(tab_2), "m_gridAdvancedSettingsGroupBox");
    auto* grid = new QGridLayout(m_gridAdvancedSettingsGroupBox);
    QWidget* group = m_gridAdvancedSettingsGroupBox;
    AddRow(grid, group, m_continuumPointsLabel, "m_continuumPointsLabel", m_continuumPointsEdit,
           "m_continuumPointsEdit");
    AddRow(grid, group, m_linePointsLabel, "m_linePointsLabel", m_linePointsEdit, "m_linePointsEdit");
    AddRow(grid, group, m_minOscStrengthLabel, "m_minOscStrengthLabel", m_minOscStrengthEdit, "m_minOscStrengthEdit");
    column->addWidget(m_gridAdvancedSettingsGroupBox);

    m_angleSettingsGroupBox = Named(new QGroupBox(tab_2), "m_angleSettingsGroupBox");
    auto* angles = new QGridLayout(m_angleSettingsGroupBox);
    AddRow(angles, m_angleSettingsGroupBox, m_polarAngleLabel, "m_polarAngleLabel", m_numPolarAnglesLineEdit,
           "m_numPolarAnglesLineEdit");
    AddRow(angles, m_angleSettingsGroupBox, m_azimuthalAngleLabel, "m_azimuthalAngleLabel",
           m_numAzimuthalAnglesLineEdit, "m_numAzimuthalAnglesLineEdit");
    column->addWidget(m_angleSettingsGroupBox);

    // Both angle groups are built side by side and get the same title, so only the object names
    // tell them apart. Nothing here hides either one; whichever suits the geometry must be chosen
    // by the code that uses the form.
    m_angleSettings2DGroupBox = Named(new QGroupBox(tab_2), "m_angleSettings2DGroupBox");
    auto* sn = new QHBoxLayout(m_angleSettings2DGroupBox);
    textLabel1_2 = Named(new QLabel(m_angleSettings2DGroupBox), "textLabel1_2");
    m_rzAngleModelCombo = Named(new QComboBox(m_angleSettings2DGroupBox), "m_rzAngleModelCombo");
    sn->addWidget(textLabel1_2);
    sn->addWidget(m_rzAngleModelCombo);
    // Without the stretch the label and the box would spread over the full width of the group.
    sn->addStretch();
    column->addWidget(m_angleSettings2DGroupBox);
    column->addStretch();
    return tab_2;
}

QWidget* KineticsModelParamsWgt::BuildTransitionsTab()
{
    m_transitionsPage = Named(new QWidget, "m_transitionsPage");
    auto* column = new QVBoxLayout(m_transitionsPage);
    m_transitionsGroupBox = Named(new QGroupBox(m_transitionsPage), "m_transitionsGroupBox");
    auto* groups = new QVBoxLayout(m_transitionsGroupBox);
    // Wraps one control in a titled group of its own and appends that group to the column, so the
    // order of the calls is the order on the page. It captures by reference, which is sound
    // because it is used only before this method returns.
    const auto holding = [&](QGroupBox*& group, const char* name, QWidget* content) {
        group = Named(new QGroupBox(m_transitionsGroupBox), name);
        auto* layout = new QHBoxLayout(group);
        // The controls below are created without a parent; this is where each gets its owner. A
        // new control on this tab has to pass through here, or be given a parent some other way,
        // to be deleted with the form.
        content->setParent(group);
        layout->addWidget(content);
        layout->addStretch();
        groups->addWidget(group);
    };
    m_lineWidthButton = Named(new QPushButton, "m_lineWidthButton");
    m_includeDoublyExcitedCheckBox = Named(new QCheckBox, "m_includeDoublyExcitedCheckBox");
    m_contLoweringCheckBox = Named(new QCheckBox, "m_contLoweringCheckBox");
    holding(m_lineWidthGroupBox, "m_lineWidthGroupBox", m_lineWidthButton);
    holding(m_implicitGroupBox, "m_implicitGroupBox", m_includeDoublyExcitedCheckBox);
    holding(m_contLowerGroupBox, "m_contLowerGroupBox", m_contLoweringCheckBox);
    column->addWidget(m_transitionsGroupBox);
    column->addStretch();
    return m_transitionsPage;
}

// Gives a page with one group holding one check box, pushed to the top by the stretch. The three
// pointers are outputs: what they held before is overwritten, not deleted, so each set of members
// may be built only once.
QWidget* KineticsModelParamsWgt::BuildSingleOptionTab(QWidget*& page, const char* pageName, QGroupBox*& group,
                                                      const char* groupName, QCheckBox*& box, const char* boxName)
{
    page = Named(new QWidget, pageName);
    auto* column = new QVBoxLayout(page);
    group = Named(new QGroupBox(page), groupName);
    auto* inside = new QVBoxLayout(group);
    box = Named(new QCheckBox(group), boxName);
    inside->addWidget(box);
    column->addWidget(group);
    column->addStretch();
    return page;
}

// Only the buttons, the radios and the photo-process box are connected. The edits, the check boxes
// and the angle model box report no change here, so their values have to be read from the widgets
// when needed.
void KineticsModelParamsWgt::ConnectSlots()
{
    using Form = KineticsModelParamsWgt;
    ConnectPageButtons(this);
    // clicked, unlike toggled, is not emitted by setChecked. Code that sets a radio while loading
    // values does not run these handlers and must bring dependent widgets up to date itself.
    connect(m_lteRadio, &QRadioButton::clicked, this, &Form::OnLTEButton);
    connect(m_collRadRadio, &QRadioButton::clicked, this, &Form::OnCollRadButton);
    connect(m_advancedButton, &QPushButton::clicked, this, &Form::OnAdvancedButton);
    connect(m_resetToDefaultsButton, &QPushButton::clicked, this, &Form::OnResetToDefaultsButton);
    connect(m_lineWidthButton, &QPushButton::clicked, this, &Form::OnLineWidthButton);
    // textActivated is sent only for a choice by the user, also when the same entry is picked
    // again; filling the box or setting its index from code stays silent.
    connect(m_photoProcessesCombo, &QComboBox::textActivated, this, &Form::OnPhotoProcessesCombo);
}

// Holds every visible text of the form apart from the page buttons, so a new label needs its line
// here or stays blank. It may be run again, as each call replaces what it set before.
void KineticsModelParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Set Kinetics Modeling Parameters"));
    buttonGroup9->setTitle(QStringLiteral("Modeling for DCA Atomic Level Populations"));
    m_lteRadio->setText(QStringLiteral("LTE (Local Thermodynamic Equilibrium)"));
    m_collRadRadio->setText(QStringLiteral("Collisional-Radiative"));
    m_photoexcitationLabel->setText(QStringLiteral("Photoexcitation/Photoionization Model:"));
    m_shortCharLabel->setText(QStringLiteral("# cells for short characteristics"));
    m_advancedButton->setText(QStringLiteral("Advanced >>"));
    // Titles go by index, and setTabText ignores an index without a tab, so a wrong constant shows
    // up only as a blank or misplaced title.
    m_advancedTabWgt->setTabText(kRateMultipliersTab, QStringLiteral("Rate Multipliers"));
    m_advancedTabWgt->setTabText(kPhotoabsorptionGridTab, QStringLiteral("Photoabsorption grid"));
    m_advancedTabWgt->setTabText(kTransitionsTab, QStringLiteral("Transitions"));
    m_advancedTabWgt->setTabText(kPopulationsTab, QStringLiteral("Populs. solution method"));
    m_advancedTabWgt->setTabText(kOutputTab, QStringLiteral("Output"));
    m_advancedSettingsGroupBox->setTitle(QStringLiteral("Rate Coefficient Multipliers"));
    textLabel1->setText(QStringLiteral("Multiplier"));
    m_multCollExcDexLabel->setText(QStringLiteral("Collisional Excitation/Deexcitation:"));
    m_multCollIonizRecLabel->setText(QStringLiteral("Collisional Ionization/Recombination:"));
    m_multPhotoExcDexLabel->setText(QStringLiteral("Photoexcitation/Stimulated Emission:"));
    m_multPhotoIonizRecLabel->setText(QStringLiteral("Photoionization/Stimulated Recombination:"));
    m_multSponEmisLabel->setText(QStringLiteral("Spontaneous emission:"));
    m_multRadiativeRecLabel->setText(QStringLiteral("Radiative Recombination:"));
    m_multAutoizDielRecLabel->setText(QStringLiteral("Autoionization/Dielectronic Recombination:"));
    m_resetToDefaultsButton->setText(QStringLiteral("Reset to defaults"));
    m_gridAdvancedSettingsGroupBox->setTitle(QStringLiteral("Frequency Grid Parameters"));
    m_continuumPointsLabel->setText(QStringLiteral("Number of continuum points:"));
    m_linePointsLabel->setText(QStringLiteral("Number of extra points per line transition:"));
    m_minOscStrengthLabel->setText(QStringLiteral("Minimum oscillator strength for adding points"));
    m_angleSettingsGroupBox->setTitle(QStringLiteral("Angle Grid Parameters"));
    m_polarAngleLabel->setText(QStringLiteral("Number of polar angles:"));
    m_azimuthalAngleLabel->setText(QStringLiteral("Number of azimuthal angles:"));
    m_angleSettings2DGroupBox->setTitle(QStringLiteral("Angle Grid Parameters"));
    textLabel1_2->setText(QStringLiteral("SN model:"));
    // Emptied first because addItems appends: a second run would otherwise leave eight entries
    // instead of four. The refill makes the first entry current, so a selection has to be set
    // after this call. The entry at index i stands for order 2 * (i + 1), so index 3 is SN - 8.
    m_rzAngleModelCombo->clear();
    m_rzAngleModelCombo->addItems(
        {QStringLiteral("SN - 2"), QStringLiteral("SN - 4"), QStringLiteral("SN - 6"), QStringLiteral("SN - 8")});
    m_transitionsGroupBox->setTitle(QStringLiteral("Transition Parameters"));
    m_lineWidthGroupBox->setTitle(QStringLiteral("Line Width Parameters"));
    m_lineWidthButton->setText(QStringLiteral("Set Stark broadening modifiers..."));
    m_implicitGroupBox->setTitle(QStringLiteral("Multiply Excited Levels with Implicit Transitions"));
    m_includeDoublyExcitedCheckBox->setText(
        QStringLiteral("Treat implicit multiply excited state transtions in detail"));
    m_contLowerGroupBox->setTitle(QStringLiteral("Continuum Lowering"));
    m_contLoweringCheckBox->setText(QStringLiteral("Turn off continuum lowering"));
    m_populsSolnMethodGroupBox->setTitle(QStringLiteral("Atomic Kinetics Solution Method"));
    m_convergenceAlgCheckBox->setText(QStringLiteral("Use accelerated convergence algorithm"));
    m_outputGroupBox->setTitle(QStringLiteral("Output options"));
    m_writeHeatCoolCheckBox->setText(QStringLiteral("Save radiative heating and cooling rates"));
}

// These handlers change nothing on the form; each passes its own signature on, so the report tells
// which control was used.
void KineticsModelParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void KineticsModelParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void KineticsModelParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void KineticsModelParamsWgt::OnLTEButton() { ReportNotImplemented(kForm, "OnLTEButton()"); }
void KineticsModelParamsWgt::OnCollRadButton() { ReportNotImplemented(kForm, "OnCollRadButton()"); }
void KineticsModelParamsWgt::OnAdvancedButton() { ReportNotImplemented(kForm, "OnAdvancedButton()"); }
void KineticsModelParamsWgt::OnResetToDefaultsButton() { ReportNotImplemented(kForm, "OnResetToDefaultsButton()"); }
void KineticsModelParamsWgt::OnLineWidthButton() { ReportNotImplemented(kForm, "OnLineWidthButton()"); }
// The parameter is unnamed because the chosen text is not used; it is there to receive what
// textActivated sends.
void KineticsModelParamsWgt::OnPhotoProcessesCombo(const QString&)
{
    ReportNotImplemented(kForm, "OnPhotoProcessesCombo(const QString&)");
}
