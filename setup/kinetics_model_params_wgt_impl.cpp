/*
 * Moves the kinetics settings between the workspace and the page through an intermediate copy,
 * fields_. Showing the page first sets which angle groups are hidden, then fills the combo box for
 * the geometry, copies the workspace into fields_ and puts fields_ into the widgets. Storing runs
 * the other way: the widgets are validated into fields_, and the workspace is written after every
 * entry has passed. Both directions test the same hidden flags, so visibility has to be settled
 * before loading and left consistent until storing.
 */
#include "setup/kinetics_model_params_wgt_impl.h"

#include "plot/blocking_calls.h"
#include "setup/hydrocode_file_data.h"
#include "setup/line_width_params_dlg_impl.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "setup/page_file_read.h"
#include "setup/page_navigation.h"
#include "workspace/count_limits.h"
#include "workspace/workspace_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Must match the number of entries in Multipliers and MultiplierRows, since the loops index both
// with it.
constexpr int kMultiplierCount = 7;
constexpr double kMaxMultiplier = 1e10;
constexpr int kMaxShortCharCells = count_limits::kShortCharCells.max;
constexpr int kMaxPolarAngles = 5;
// A cylinder's transfer has polar direction sets of 2 to 6 directions only.
constexpr int kMinCylinderPolarAngles = 2;
constexpr int kMinZoneAngles = 3;

// The item texts double as keys: each has to contain its own word from kModelWords and none of the
// others, because loading and reading both search for those words.
const QString kNone = QStringLiteral("None");
const QString kEscape = QStringLiteral("Escape probability - local approximation");
const QString kShort = QStringLiteral("Multi-angle short characteristics");
const QString kLong = QStringLiteral("Multi-angle long characteristics");

// The words that name each photon processes model in the combo box's text, by model.
const QString kModelWords[] = {QStringLiteral("none"), QStringLiteral("local"), QStringLiteral("short"),
                               QStringLiteral("long")};

// Case is ignored because the words are lower case while an item such as "None" is capitalised.
bool Contains(const QString& text, const QString& word)
{
    return text.contains(word, Qt::CaseInsensitive);
}

// A range test, so it relies on the one-dimensional geometries being consecutive enumerators from
// planar to spherical.
bool IsOneDimensional(int geometryType)
{
    return geometryType >= GeometryRunParams::kPlanar1D && geometryType <= GeometryRunParams::kSpherical1D;
}

// These four orders are the ones that map onto combo indices 0 to 3; any other value is treated as
// not selectable.
bool IsValidSnOrder(int order)
{
    return order == 2 || order == 4 || order == 6 || order == 8;
}

// Returns a pointer to the field so that one index serves both loading and storing. The order must
// match MultiplierRows: index 1, for example, is the collisional ionization multiplier here and
// its edit there. The index must lie between 0 and kMultiplierCount - 1.
double* Multipliers(KineticsModelRunParams& params, int i)
{
    double* const fields[kMultiplierCount] = {
        &params.collExcMultiplier,  &params.collIzMultiplier,   &params.photoExcMultiplier,
        &params.photoIzMultiplier,  &params.spontEmisMultiplier, &params.radRecMultiplier,
        &params.autoizDielRecMultiplier};
    return fields[i];
}

}  // namespace

// Puts the widgets into a consistent state before the page is first shown. The combo box needs
// items before LoadWidgets can select one; Load refills it later for the workspace's actual
// geometry.
KineticsModelParamsWgtImpl::KineticsModelParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow,
                                                       const QString& name, Qt::WindowFlags flags)
    : KineticsModelParamsWgt(parent, name, flags), mainWindow_(mainWindow)
{
    FillPhotoProcessesCombo(0);
    LoadPageParams();
    LoadWidgets();
    lineWidthDialog_ = new LineWidthParamsDlgImpl(this, mainWindow_, QStringLiteral("line width dlg"), true);
    // The page is the parent of the validators because a line edit does not take ownership of one.
    // Both point count edits share this validator, which sets just a lower bound; the upper limits
    // are applied in ReadWidgets.
    pointsValidator_ = new QIntValidator(this);
    pointsValidator_->setBottom(0);
    m_continuumPointsEdit->setValidator(pointsValidator_);
    m_linePointsEdit->setValidator(pointsValidator_);
    cellsValidator_ = new QIntValidator(this);
    cellsValidator_->setBottom(1);
    m_numSCCellsLineEdit->setValidator(cellsValidator_);
    HideAdvancedTabs();
}

int KineticsModelParamsWgtImpl::GeometryType() const
{
    return mainWindow_.Workspace().current().geometry.geometryType;
}

// Upper limit for the angle counts that depend on the mesh. With 50 elements it is 50; with 2
// elements it is 3, so the range is still "3 - 3" and not empty.
int KineticsModelParamsWgtImpl::MaxZoneAngles() const
{
    // Fewer zones than the smallest count would leave no allowed count; the
    // engine clamps the count to the mesh.
    return std::max(mainWindow_.GetHydroFileData().numElements, kMinZoneAngles);
}

// Returns 1 if the file read helper reports a nonzero result, otherwise 0. The angle group must be
// shown or hidden before Load, which skips the angle counts of a hidden group.
int KineticsModelParamsWgtImpl::ShowPage()
{
    const int g = GeometryType();
    const bool singleCell = mainWindow_.Workspace().current().simType.IsSingleCell();
    // The one-dimensional, multi-cell case goes through the hydro file helper because the angle
    // limits come from the file's element count. Loading is passed along as a callback for that
    // reason.
    if (IsOneDimensional(g) && !singleCell) {
        return ShowPageAfterFileRead(mainWindow_, *this, [this] {
                   m_angleSettingsGroupBox->show();
                   Load();
               }) != 0
                   ? 1
                   : 0;
    }
    m_angleSettingsGroupBox->hide();
    Load();
    show();
    return 0;
}

// The order matters: the visibility of the RZ group decides what LoadPageParams copies, and
// LoadWidgets needs both the new combo items and the new fields_.
void KineticsModelParamsWgtImpl::Load()
{
    const WorkspaceRunParams& params = mainWindow_.Workspace().current();
    const int g = GeometryType();
    m_angleSettings2DGroupBox->setVisible(g == GeometryRunParams::kCylindricalRZ);
    // With no elements in the atomic data, the line width dialog cannot be opened from this page.
    m_lineWidthButton->setEnabled(params.atomicData.elements.count() > 0);
    // A 3D workspace that asks for heating and cooling rates may clear the request.
    m_outputGroupBox->setEnabled(g < GeometryRunParams::kCartesian3D || params.kineticsModel.writeHeatCoolRates == 1);
    FillPhotoProcessesCombo(g);
    LoadPageParams();
    LoadWidgets();
}

// Offers the models by geometry, with comparisons that depend on the enumerator order.
// One-dimensional types get no short characteristics, types up to cylindrical RZ get all four
// items, later ones below Cartesian 3D get none and escape probability, and from Cartesian 3D on
// just "None" remains.
void KineticsModelParamsWgtImpl::FillPhotoProcessesCombo(int geometryType)
{
    QStringList items{kNone};
    if (geometryType <= GeometryRunParams::kSpherical1D)
        items << kEscape << kLong;
    else if (geometryType <= GeometryRunParams::kCylindricalRZ)
        items << kEscape << kShort << kLong;
    else if (geometryType < GeometryRunParams::kCartesian3D)
        items << kEscape;
    m_photoProcessesCombo->clear();
    m_photoProcessesCombo->addItems(items);
}

// Copies the workspace into fields_. Angle values of a hidden group are left as they were, which
// is why StorePageParams skips them under the same condition.
void KineticsModelParamsWgtImpl::LoadPageParams()
{
    KineticsModelRunParams& params = mainWindow_.Workspace().current().kineticsModel;
    fields_.populationModel = params.populationModel;
    fields_.photonProcessesModel = params.photonProcessesModel;
    fields_.numCellsShortChar = params.numCellsShortChar;
    for (int i = 0; i < kMultiplierCount; ++i)
        fields_.multipliers[i] = *Multipliers(params, i);
    fields_.minOscStrength = params.minOscStrength;
    fields_.numPtsContinuum = params.numPtsContinuum;
    fields_.numPtsPerBB = params.numPtsPerBB;
    fields_.doublyExcited = params.doublyExcitedTrans;
    fields_.accelConvergence = params.accelConvergence;
    fields_.noContinuumLowering = params.noContinuumLowering;
    fields_.writeHeatCool = params.writeHeatCoolRates;
    // isHidden tests the group's own flag. isVisible would also be false while the page itself is
    // not yet on screen, and the counts would then be skipped during loading.
    if (!m_angleSettingsGroupBox->isHidden()) {
        // The page shows what a run uses: a stored 0 as its geometry's count.
        fields_.angles1 = params.AnglesRR1ToRun();
        fields_.angles2 = params.AnglesRR2ToRun();
        // Keeps the raw count beside the displayed one so that AngleCountToStore can tell an
        // untouched entry from an edited one.
        storedAngles_[0] = params.numAnglesRR1;
        storedAngles_[1] = params.numAnglesRR2;
        shownAngles_[0] = fields_.angles1;
        shownAngles_[1] = fields_.angles2;
    }
    if (!m_angleSettings2DGroupBox->isHidden())
        fields_.rzAngleModel = params.rzAngleModel;
}

// Writes fields_ into the widgets and brings dependent visibility and enabling up to date by
// calling the slots directly.
void KineticsModelParamsWgtImpl::LoadWidgets()
{
    const int model = fields_.photonProcessesModel;
    // The item is found by text because its position varies with the geometry: model 3, "long", is
    // at index 2 in one dimension and at index 3 in RZ. A model the geometry does not offer gives
    // -1, which becomes index 0, "None", and is then what ReadWidgets reads back.
    const int item =
        model >= 1 && model <= 3 ? m_photoProcessesCombo->findText(kModelWords[model], Qt::MatchContains) : 0;
    m_photoProcessesCombo->setCurrentIndex(std::max(item, 0));
    m_numSCCellsLineEdit->setText(QString::number(fields_.numCellsShortChar));
    // Called explicitly because setting an index that is already current emits no change signal,
    // and the cell count's visibility must still match the text.
    OnPhotoProcessesCombo(m_photoProcessesCombo->currentText());
    if (fields_.populationModel == KineticsModelRunParams::kLte) {
        m_lteRadio->setChecked(true);
        OnLTEButton();
    } else if (fields_.populationModel == KineticsModelRunParams::kCollisionalRadiative) {
        m_collRadRadio->setChecked(true);
        OnCollRadButton();
    }
    // A time-dependent simulation overrides a stored LTE choice: the collisional-radiative button
    // is checked and LTE disabled, so the next store writes the collisional-radiative model.
    const bool timeDependent =
        mainWindow_.Workspace().current().simType.collRadModelId == SimTypeRunParams::kTimeDependent;
    if (timeDependent) {
        m_collRadRadio->setChecked(true);
        OnCollRadButton();
    }
    m_lteRadio->setEnabled(!timeDependent);
    const auto rows = MultiplierRows();
    for (int i = 0; i < kMultiplierCount; ++i)
        rows[i].edit->setText(DisplayedNumber(fields_.multipliers[i]));
    m_minOscStrengthEdit->setText(DisplayedNumber(fields_.minOscStrength));
    m_continuumPointsEdit->setText(QString::number(fields_.numPtsContinuum));
    m_linePointsEdit->setText(QString::number(fields_.numPtsPerBB));
    m_includeDoublyExcitedCheckBox->setChecked(fields_.doublyExcited == 1);
    m_contLoweringCheckBox->setChecked(fields_.noContinuumLowering == 1);
    m_convergenceAlgCheckBox->setChecked(fields_.accelConvergence == 1);
    m_writeHeatCoolCheckBox->setChecked(fields_.writeHeatCool == 1);
    if (!m_angleSettingsGroupBox->isHidden())
        LoadAngleWidgets();
    if (!m_angleSettings2DGroupBox->isHidden()) {
        // An order the list does not offer selects nothing and is kept.
        const int order = fields_.rzAngleModel;
        m_rzAngleModelCombo->setCurrentIndex(IsValidSnOrder(order) ? order / 2 - 1 : -1);
    }
}

// Sets texts, ranges and visibility for the one-dimensional geometries. The pairing of edits with
// angles1 and angles2 must stay the same as in ReadAngles, or a count would be stored in the wrong
// field.
void KineticsModelParamsWgtImpl::LoadAngleWidgets()
{
    const QString zoneRange = QStringLiteral("(3 - ") + QString::number(MaxZoneAngles()) + QStringLiteral(")");
    const QString polarRange = QStringLiteral("# polar angles (1-5)");
    switch (GeometryType()) {
    case GeometryRunParams::kPlanar1D:
        m_numPolarAnglesLineEdit->setText(QString::number(fields_.angles1));
        m_polarAngleLabel->setText(polarRange);
        m_azimuthalAngleLabel->hide();
        m_numAzimuthalAnglesLineEdit->hide();
        break;
    case GeometryRunParams::kCylindrical1D:
        m_numPolarAnglesLineEdit->setText(QString::number(fields_.angles1));
        m_polarAngleLabel->setText(QStringLiteral("# polar angles (2-5)"));
        m_azimuthalAngleLabel->show();
        m_numAzimuthalAnglesLineEdit->show();
        m_numAzimuthalAnglesLineEdit->setText(QString::number(fields_.angles2));
        m_azimuthalAngleLabel->setText(QStringLiteral("# azimuthal angles ") + zoneRange);
        break;
    case GeometryRunParams::kSpherical1D:
        // The sphere's polar count is the second angle count, shown in the edit that the other
        // geometries use for the first.
        m_numPolarAnglesLineEdit->setText(QString::number(fields_.angles2));
        m_polarAngleLabel->setText(QStringLiteral("# polar angles ") + zoneRange);
        m_azimuthalAngleLabel->hide();
        m_numAzimuthalAnglesLineEdit->hide();
        break;
    default:
        break;
    }
}

// Pairs each multiplier edit with the label passed along when it is read, in the same order as
// Multipliers.
std::array<KineticsModelParamsWgtImpl::Row, 7> KineticsModelParamsWgtImpl::MultiplierRows() const
{
    return {{{m_multCollExcDexEdit, m_multCollExcDexLabel},
             {m_multCollIonizRecEdit, m_multCollIonizRecLabel},
             {m_multPhotoExcDexEdit, m_multPhotoExcDexLabel},
             {m_multPhotoIonizRecEdit, m_multPhotoIonizRecLabel},
             {m_multSponEmisEdit, m_multSponEmisLabel},
             {m_multRadiativeRecEdit, m_multRadiativeRecLabel},
             {m_multAutoizDielRecEdit, m_multAutoizDielRecLabel}}};
}

// Returns 0 if all entries pass and 1 at the first that fails. A failure can leave fields_ partly
// updated, but the workspace is untouched because StorePageParams stops there.
int KineticsModelParamsWgtImpl::ReadWidgets()
{
    const QString transport = m_photoProcessesCombo->currentText();
    // The first matching word gives the model number: "Escape probability - local approximation"
    // contains "local" and yields 1. If the combo box has no current text, nothing matches and the
    // loaded model stays.
    for (int model = 0; model < 4; ++model)
        if (Contains(transport, kModelWords[model])) {
            fields_.photonProcessesModel = model;
            break;
        }
    if (m_lteRadio->isChecked())
        fields_.populationModel = KineticsModelRunParams::kLte;
    else if (m_collRadRadio->isChecked())
        fields_.populationModel = KineticsModelRunParams::kCollisionalRadiative;

    bool ok = false;
    // A hidden count keeps the value loaded.
    if (!m_numSCCellsLineEdit->isHidden()) {
        const int cells =
            GetLabeledLineEditInt(m_numSCCellsLineEdit, m_shortCharLabel, 1, kMaxShortCharCells, &ok, true);
        if (!ok)
            return 1;
        fields_.numCellsShortChar = cells;
    }
    const auto rows = MultiplierRows();
    for (int i = 0; i < kMultiplierCount; ++i) {
        fields_.multipliers[i] = GetLabeledLineEditDouble(rows[i].edit, rows[i].label, 0.0, kMaxMultiplier, &ok, true);
        if (!ok)
            return 1;
    }
    const double continuum =
        GetLabeledLineEditDouble(m_continuumPointsEdit, m_continuumPointsLabel, count_limits::kContinuumPoints.min,
                                 count_limits::kContinuumPoints.max, &ok, true);
    if (!ok)
        return 1;
    // The count is read as a double and its fraction dropped, so 20.7 would become 20.
    fields_.numPtsContinuum = static_cast<int>(std::trunc(continuum));
    const double perLine = GetLabeledLineEditDouble(m_linePointsEdit, m_linePointsLabel, count_limits::kPointsPerLine.min,
                                                    count_limits::kPointsPerLine.max, &ok, true);
    if (!ok)
        return 1;
    fields_.numPtsPerBB = static_cast<int>(std::trunc(perLine));
    fields_.minOscStrength =
        GetLabeledLineEditDouble(m_minOscStrengthEdit, m_minOscStrengthLabel, 1e-12, 100.0, &ok, true);
    if (!ok)
        return 1;
    fields_.doublyExcited = m_includeDoublyExcitedCheckBox->isChecked() ? 1 : 0;
    fields_.accelConvergence = m_convergenceAlgCheckBox->isChecked() ? 1 : 0;
    fields_.noContinuumLowering = m_contLoweringCheckBox->isChecked() ? 1 : 0;
    fields_.writeHeatCool = m_writeHeatCoolCheckBox->isChecked() ? 1 : 0;
    if (!m_angleSettingsGroupBox->isHidden() && ReadAngles() != 0)
        return 1;
    // The inverse of the selection in LoadWidgets: index 3 gives order 8. With index -1, the order
    // loaded from the workspace is kept.
    if (!m_angleSettings2DGroupBox->isHidden() && m_rzAngleModelCombo->currentIndex() >= 0)
        fields_.rzAngleModel = 2 * m_rzAngleModelCombo->currentIndex() + 2;
    return 0;
}

// Reads just the counts the geometry uses. The other keeps its loaded value, which equals the
// displayed one, so AngleCountToStore returns the stored count for it unchanged.
int KineticsModelParamsWgtImpl::ReadAngles()
{
    bool ok = true;
    switch (GeometryType()) {
    case GeometryRunParams::kPlanar1D:
        fields_.angles1 =
            GetLabeledLineEditInt(m_numPolarAnglesLineEdit, m_polarAngleLabel, 1, kMaxPolarAngles, &ok, true);
        break;
    case GeometryRunParams::kCylindrical1D:
        fields_.angles1 = GetLabeledLineEditInt(m_numPolarAnglesLineEdit, m_polarAngleLabel, kMinCylinderPolarAngles,
                                                kMaxPolarAngles, &ok, true);
        // The second read would overwrite ok, so without this test a valid azimuthal count could
        // mask a rejected polar count.
        if (ok)
            fields_.angles2 = GetLabeledLineEditInt(m_numAzimuthalAnglesLineEdit, m_azimuthalAngleLabel,
                                                    kMinZoneAngles, MaxZoneAngles(), &ok, true);
        break;
    case GeometryRunParams::kSpherical1D:
        fields_.angles2 = GetLabeledLineEditInt(m_numPolarAnglesLineEdit, m_polarAngleLabel, kMinZoneAngles,
                                                MaxZoneAngles(), &ok, true);
        break;
    default:
        break;
    }
    return ok ? 0 : 1;
}

// Keeps a stored 0 as 0 when the user leaves the entry alone. If 0 is stored and displayed as 4,
// reading 4 stores 0 again, while reading 5 stores 5. Typing the displayed number anew therefore
// counts as no change.
int KineticsModelParamsWgtImpl::AngleCountToStore(int index, int read) const
{
    return read != shownAngles_[index] ? read : storedAngles_[index];
}

// Writes the workspace after the whole page has passed validation, so a rejected entry leaves the
// stored parameters as they were. Returns 0 on success or the error result of ReadWidgets; the
// bool argument is ignored.
int KineticsModelParamsWgtImpl::StorePageParams(bool)
{
    if (const int errors = ReadWidgets(); errors > 0)
        return errors;
    KineticsModelRunParams& params = mainWindow_.Workspace().current().kineticsModel;
    params.populationModel = fields_.populationModel;
    params.photonProcessesModel = fields_.photonProcessesModel;
    params.numCellsShortChar = fields_.numCellsShortChar;
    for (int i = 0; i < kMultiplierCount; ++i)
        *Multipliers(params, i) = fields_.multipliers[i];
    params.minOscStrength = fields_.minOscStrength;
    params.numPtsContinuum = fields_.numPtsContinuum;
    params.numPtsPerBB = fields_.numPtsPerBB;
    params.doublyExcitedTrans = fields_.doublyExcited;
    params.accelConvergence = fields_.accelConvergence;
    params.noContinuumLowering = fields_.noContinuumLowering;
    params.writeHeatCoolRates = fields_.writeHeatCool;
    // Counts of a hidden group were not loaded for this workspace: they stay as stored.
    if (!m_angleSettingsGroupBox->isHidden()) {
        params.numAnglesRR1 = AngleCountToStore(0, fields_.angles1);
        params.numAnglesRR2 = AngleCountToStore(1, fields_.angles2);
    }
    if (!m_angleSettings2DGroupBox->isHidden())
        params.rzAngleModel = fields_.rzAngleModel;
    return 0;
}

// Switches the three tabs that apply to collisional-radiative populations. The transitions and
// output tabs are left alone and stay usable with LTE.
void KineticsModelParamsWgtImpl::EnableModelTabs(bool enabled)
{
    for (int tab : {kRateMultipliersTab, kPhotoabsorptionGridTab, kPopulationsTab})
        m_advancedTabWgt->setTabEnabled(tab, enabled);
}

// Also called from LoadWidgets, so the combo box and tabs follow a loaded LTE model just as they
// follow a click. The combo box keeps its selection while disabled, and ReadWidgets still reads
// it.
void KineticsModelParamsWgtImpl::OnLTEButton()
{
    m_collRadRadio->setChecked(false);
    m_photoProcessesCombo->setEnabled(false);
    EnableModelTabs(false);
}

void KineticsModelParamsWgtImpl::OnCollRadButton()
{
    m_lteRadio->setChecked(false);
    m_photoProcessesCombo->setEnabled(true);
    EnableModelTabs(true);
}

// The tab widget's hidden flag is the toggle's state, so no separate member has to be kept in step
// with it.
void KineticsModelParamsWgtImpl::OnAdvancedButton()
{
    if (m_advancedTabWgt->isHidden())
        ShowAdvancedTabs();
    else
        HideAdvancedTabs();
}

void KineticsModelParamsWgtImpl::ShowAdvancedTabs()
{
    const bool collRad = m_collRadRadio->isChecked();
    // LTE opens on the transitions tab because the rate multipliers tab is disabled for it.
    m_advancedTabWgt->setCurrentIndex(collRad ? kRateMultipliersTab : kTransitionsTab);
    EnableModelTabs(collRad);
    m_advancedTabWgt->show();
    m_advancedButton->setText(QStringLiteral("<< Advanced"));
}

void KineticsModelParamsWgtImpl::HideAdvancedTabs()
{
    m_advancedTabWgt->hide();
    m_advancedButton->setText(QStringLiteral("Advanced >>"));
}

// Changes the texts of the seven multipliers alone; fields_ and the workspace keep their old
// values until the page is stored.
void KineticsModelParamsWgtImpl::OnResetToDefaultsButton()
{
    for (const Row& row : MultiplierRows())
        row.edit->setText(QStringLiteral("1.0"));
}

void KineticsModelParamsWgtImpl::OnLineWidthButton()
{
    // The same dialog object is used for every opening, so its settings are reloaded first to
    // replace whatever the last use left in it.
    lineWidthDialog_->LoadLineWidthSettings();
    RunPlotDialog(*lineWidthDialog_);
}

// Shows the cell count for short characteristics alone. The visibility set here also decides
// whether ReadWidgets validates the count, so a hidden entry cannot block storing.
void KineticsModelParamsWgtImpl::OnPhotoProcessesCombo(const QString& text)
{
    const bool shortCharacteristics = Contains(text, kModelWords[KineticsModelRunParams::kShortCharacteristics]);
    m_shortCharLabel->setVisible(shortCharacteristics);
    m_numSCCellsLineEdit->setVisible(shortCharacteristics);
}

void KineticsModelParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::KineticsModel);
}

void KineticsModelParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::KineticsModel);
}

// Hands over just the page's identifier; this slot does not itself read or store the entries.
void KineticsModelParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::KineticsModel);
}
