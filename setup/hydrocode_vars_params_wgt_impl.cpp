/*
 * Lets the user map the variables of an EXODUS-II simulation file onto the electron temperature,
 * density, node positions and material fractions. Showing the page reads the file, copies the
 * stored choices into working_, fills the lists from the file data and then selects the stored
 * names in them. Edits stay in the widgets, apart from the grid type, which the radio slots write
 * to working_ at once. Storing the page reads the widgets back and writes the whole working copy
 * to the workspace. That happens only while fileRead_ is true, so choices adjusted without a
 * readable file never replace the stored ones.
 */
#include "setup/hydrocode_vars_params_wgt_impl.h"

#include "setup/form_widgets.h"
#include "setup/hydro_grid_input.h"
#include "setup/hydro_vars_form_parts.h"
#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "setup/page_file_read.h"
#include "setup/page_navigation.h"
#include "workspace/workspace_data.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Volume-fraction variables head the variable list.
bool IsVolumeFractionName(const QString& name)
{
    // The test ignores case and looks at three letters only, so "VolFrc1" and "volume" both count,
    // while a name shorter than three letters never does.
    return name.left(3).toUpper() == QStringLiteral("VOL");
}

// The row of the list's first entry equal to `name` ignoring case, else of
// the first that begins with it ignoring case; -1 for none.
int FractionMatch(const QListWidget* list, const QString& name)
{
    // The exact pass must come first: with VOLFRC10 listed before VOLFRC1, a prefix search for
    // "VOLFRC1" alone would return row 0, the wrong variable. Both flags ignore case because
    // MatchCaseSensitive is absent.
    for (const Qt::MatchFlags flags : {Qt::MatchFixedString, Qt::MatchStartsWith}) {
        const QList<QListWidgetItem*> found = list->findItems(name, flags);
        if (!found.isEmpty())
            return list->row(found.first());
    }
    return -1;
}

// The entry equal to `stored`, or the entry at `defaultIndex` when nothing
// is stored; the first entry when neither exists.
int PositionEntry(const QComboBox* box, const QString& stored, int defaultIndex)
{
    // An empty box gives -1, which leaves the combo without a selection; index 0 would not exist
    // there.
    if (box->count() == 0)
        return -1;
    // The default applies only when nothing is stored. A stored name the box lacks gives -1 here
    // and so ends at entry 0, not at defaultIndex. With X, Y, Z listed and nothing stored, the
    // second box (defaultIndex 1) starts at Y.
    const int index = stored.isEmpty() ? defaultIndex : box->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return index >= 0 && index < box->count() ? index : 0;
}

struct PositionLabels {
    const char* dim1;
    const char* dim2;
    const char* dim3;
};

// Five blanks, the width of every label below, so an unused dimension takes the same number of
// characters as a used one.
constexpr const char* kBlank = "     ";

// By the geometry code of the Geometry page (1 to 8).
PositionLabels LabelsOfGeometry(int geometryType)
{
    switch (geometryType) {
    case 1: return {"    X", kBlank, kBlank};
    case 2:
    case 3: return {"    R", kBlank, kBlank};
    case 4: return {"    X", "    Y", kBlank};
    case 5: return {"    R", "    Z", kBlank};
    case 6: return {"    R", "  Phi", kBlank};
    case 7: return {"    X", "Theta", kBlank};
    case 8: return {"    X", "    Y", "    Z"};
    default: return {kBlank, kBlank, kBlank};
    }
}

}  // namespace

// No variable list has been filled from a file at this point, so LoadWidgets may drop stored names
// from working_. The workspace is untouched, because fileRead_ is still false, and ShowPage loads
// the working copy afresh.
HydrocodeVarsParamsWgtImpl::HydrocodeVarsParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow,
                                                       const QString& name, Qt::WindowFlags flags)
    : HydroVarsParamsWgt(parent, name, flags), mainWindow_(mainWindow)
{
    LoadPageParams();
    LoadWidgets();
}

HydrocodeVarsParamsWgtImpl* HydrocodeVarsParamsWgtImpl::Of(MainWindowServices& mainWindow)
{
    return dynamic_cast<HydrocodeVarsParamsWgtImpl*>(mainWindow.GetPage(SetupPageId::HydroVars));
}

// The callback runs once the file has been read. Its order matters: FillVariableLists shows the
// model code from the working copy, and LoadWidgets looks up stored names in lists that must
// already hold this file's variables.
int HydrocodeVarsParamsWgtImpl::ShowPage()
{
    const int result = ShowPageAfterFileRead(mainWindow_, *this, [this] {
        fileRead_ = true;
        LoadPageParams();
        FillVariableLists();
        LoadWidgets();
        SetPositionLabels();
    });
    // A failed read after an earlier good one must withdraw the permission to store, or leaving
    // the page would write choices made for the previous file.
    if (result != 0)
        fileRead_ = false;
    return result;
}

void HydrocodeVarsParamsWgtImpl::LoadPageParams()
{
    working_.Load(mainWindow_.Workspace().current().hydrocodeVars);
}

// Refills the lists from the file data alone. The position boxes are only emptied here;
// PressGridTypeRadio fills them later, once the grid type has decided which names they offer.
void HydrocodeVarsParamsWgtImpl::FillVariableLists()
{
    const QStringList& variables = mainWindow_.GetHydroFileData().elementVarNames;
    SetItems(m_elecTempCombo, variables);
    SetItems(m_densityCombo, variables);
    for (QComboBox* box : {m_position1Combo, m_position2Combo, m_position3Combo})
        box->clear();
    ShowCode(m_modelCombo, working_.materialModel);
    m_varNamesListBox->clear();
    int volumeFractions = 0;
    for (const QString& name : variables) {
        if (name.isEmpty())
            continue;
        // The counter is the row after the last volume fraction, which keeps both groups in file
        // order. DENS, VOLFRC1, TEMP, VOLFRC2 become VOLFRC1, VOLFRC2, DENS, TEMP.
        if (IsVolumeFractionName(name))
            m_varNamesListBox->insertItem(volumeFractions++, name);
        else
            m_varNamesListBox->addItem(name);
    }
}

// Needs the variable list complete, since TakeFractionsOutOfVariableList removes entries from it.
// Calling this twice without FillVariableLists between would find the fractions already gone and
// drop them.
void HydrocodeVarsParamsWgtImpl::LoadWidgets()
{
    PreselectVariable(m_elecTempCombo, working_.temperatureVariable, QStringLiteral("TEMP"));
    ShowCode(m_tempUnitsCombo, working_.temperatureUnit);
    PreselectVariable(m_densityCombo, working_.densityVariable, QStringLiteral("DENS"));
    ShowCode(m_densityUnitsCombo, working_.densityUnit);
    PressGridTypeRadio();
    ShowCode(m_positionUnitsCombo, working_.positionUnit);
    TakeFractionsOutOfVariableList();
    m_addButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
}

// A stored name the file lacks is forgotten; without a name the first
// variable containing `fallbackPart` is preselected, else the first one. The
// working name stays empty until the page is stored.
void HydrocodeVarsParamsWgtImpl::PreselectVariable(QComboBox* box, QString& name, const QString& fallbackPart)
{
    if (!name.isEmpty()) {
        const int index = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0)
            name.clear();
        else
            box->setCurrentIndex(index);
    }
    // Not an else branch: a stored name that was just cleared above must also reach the fallback.
    // The search respects case, so "TEMP" finds "ELECTEMP" but not "Temp".
    if (name.isEmpty()) {
        const int index = box->findText(fallbackPart, Qt::MatchContains | Qt::MatchCaseSensitive);
        box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
    }
}

// A moving grid is offered only when the file names a nodal position for
// every dimension. The radio's slot runs at once, so the position boxes are
// filled before the user can act on the page.
void HydrocodeVarsParamsWgtImpl::PressGridTypeRadio()
{
    const bool movingOffered = !mainWindow_.GetHydroFileData().nodalVarNames.isEmpty();
    m_absoluteRadio->setEnabled(movingOffered);
    // Any stored code other than kStaticGrid counts as moving when the file offers nodal names.
    const bool moving = movingOffered && working_.gridType != HydrocodeVarsRunParams::kStaticGrid;
    // The radio slots return early when the type is already theirs. Without this reset, a stored
    // type equal to the chosen one would leave the position boxes empty.
    working_.gridType = 0;
    if (moving) {
        m_absoluteRadio->setChecked(true);
        // Called directly because setChecked emits nothing when the radio is already checked. If
        // the signal did run the slot, this second call returns at its first test.
        OnAbsoluteRadio();
    } else {
        m_staticRadio->setChecked(true);
        OnStaticRadio();
    }
}

// Each stored fraction name takes its variable out of the variable list: the
// entry equal to it, else the first that begins with it (both ignoring
// case). A name that matches none is dropped; the others keep their spelling.
void HydrocodeVarsParamsWgtImpl::TakeFractionsOutOfVariableList()
{
    QStringList kept;
    for (const QString& name : working_.materialFracVariables) {
        const int row = FractionMatch(m_varNamesListBox, name);
        if (row < 0)
            continue;
        // takeItem hands the item over to the caller, hence the delete. Removing the row at once
        // also keeps a later stored name from claiming the same variable.
        delete m_varNamesListBox->takeItem(row);
        kept << name;
    }
    working_.materialFracVariables = kept;
    working_.numMaterialFracVariables = static_cast<int>(kept.size());
    m_materialFracsListBox->clear();
    m_materialFracsListBox->addItems(working_.materialFracVariables);
}

void HydrocodeVarsParamsWgtImpl::OnStaticRadio()
{
    // A repeated click must not refill the boxes, which would discard the positions picked since.
    if (working_.gridType == HydrocodeVarsRunParams::kStaticGrid)
        return;
    working_.gridType = HydrocodeVarsRunParams::kStaticGrid;
    FillPositionCombos(mainWindow_.GetHydroFileData().coordNames);
}

void HydrocodeVarsParamsWgtImpl::OnAbsoluteRadio()
{
    if (working_.gridType == HydrocodeVarsRunParams::kMovingGrid)
        return;
    working_.gridType = HydrocodeVarsRunParams::kMovingGrid;
    FillPositionCombos(mainWindow_.GetHydroFileData().nodalVarNames);
}

// One box per dimension of the workspace's geometry; the boxes beyond are
// disabled and empty.
void HydrocodeVarsParamsWgtImpl::FillPositionCombos(const QStringList& names)
{
    const int dimensions = mainWindow_.Workspace().current().geometry.numDimensions;
    QComboBox* const boxes[] = {m_position1Combo, m_position2Combo, m_position3Combo};
    for (int k = 0; k < 3; ++k) {
        QComboBox* box = boxes[k];
        box->clear();
        // The first box is used whatever the geometry says, even with zero dimensions. With two
        // dimensions, k = 1 passes (2 > 1) and k = 2 does not.
        const bool used = k == 0 || dimensions > k;
        if (k > 0)
            box->setEnabled(used);
        if (!used)
            continue;
        FillWithoutDuplicates(box, names);
        box->setCurrentIndex(PositionEntry(box, working_.positionVariables[k], k));
    }
}

void HydrocodeVarsParamsWgtImpl::SetPositionLabels()
{
    const PositionLabels labels = LabelsOfGeometry(mainWindow_.Workspace().current().geometry.geometryType);
    m_dim1Label->setText(QString::fromLatin1(labels.dim1));
    m_dim2Label->setText(QString::fromLatin1(labels.dim2));
    m_dim3Label->setText(QString::fromLatin1(labels.dim3));
}

// Signals are blocked because taking the current item makes another one current, and the highlight
// slots should not react in mid-move. The text is copied before the old item is deleted.
void HydrocodeVarsParamsWgtImpl::MoveToFractions()
{
    const QSignalBlocker blockVariables(m_varNamesListBox);
    const QSignalBlocker blockFractions(m_materialFracsListBox);
    const int row = m_varNamesListBox->currentRow();
    if (row < 0)
        return;
    QListWidgetItem* item = m_varNamesListBox->takeItem(row);
    m_materialFracsListBox->addItem(item->text());
    delete item;
}

void HydrocodeVarsParamsWgtImpl::MoveToVariables()
{
    const QSignalBlocker blockVariables(m_varNamesListBox);
    const QSignalBlocker blockFractions(m_materialFracsListBox);
    const int row = m_materialFracsListBox->currentRow();
    if (row < 0)
        return;
    QListWidgetItem* item = m_materialFracsListBox->takeItem(row);
    // A returning volume fraction goes to row 0, not to its place in the file: VOLFRC2 put back
    // into VOLFRC1, DENS gives VOLFRC2, VOLFRC1, DENS.
    if (IsVolumeFractionName(item->text()))
        m_varNamesListBox->insertItem(0, item->text());
    else
        m_varNamesListBox->addItem(item->text());
    delete item;
}

// No entry stays current, so the next entry the user picks enables its button.
void HydrocodeVarsParamsWgtImpl::EndMove()
{
    for (QListWidget* list : {m_varNamesListBox, m_materialFracsListBox}) {
        const QSignalBlocker block(list);
        list->setCurrentRow(-1);
    }
    m_addButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
}

void HydrocodeVarsParamsWgtImpl::OnAddButton()
{
    MoveToFractions();
    EndMove();
}

void HydrocodeVarsParamsWgtImpl::OnDeleteButton()
{
    MoveToVariables();
    EndMove();
}

// The index serves only as a guard; the row moved is the list's current one.
void HydrocodeVarsParamsWgtImpl::OnDblClickVarNames(int index)
{
    if (index == -1)
        return;
    MoveToFractions();
    EndMove();
}

void HydrocodeVarsParamsWgtImpl::OnDblClickMatFracs(int index)
{
    if (index == -1)
        return;
    MoveToVariables();
    EndMove();
}

// Highlighting only ever enables the button. Disabling is left to EndMove and LoadWidgets.
void HydrocodeVarsParamsWgtImpl::OnHighlightVarNames(int index)
{
    if (index != -1)
        m_addButton->setEnabled(true);
}

void HydrocodeVarsParamsWgtImpl::OnHighlightMatFracs(int index)
{
    if (index != -1)
        m_deleteButton->setEnabled(true);
}

// The grid type is not read here, since the radio slots keep it current. Position boxes beyond the
// geometry's dimensions are empty, so their names become empty strings: a one-dimensional geometry
// keeps only positionVariables[0].
int HydrocodeVarsParamsWgtImpl::ReadWidgets()
{
    working_.materialFracVariables.clear();
    for (int row = 0; row < m_materialFracsListBox->count(); ++row)
        working_.materialFracVariables << m_materialFracsListBox->item(row)->text();
    working_.numMaterialFracVariables = static_cast<int>(working_.materialFracVariables.size());
    working_.temperatureVariable = m_elecTempCombo->currentText();
    working_.densityVariable = m_densityCombo->currentText();
    working_.materialModel = ChosenCode(m_modelCombo, working_.materialModel);
    working_.temperatureUnit = ChosenCode(m_tempUnitsCombo, working_.temperatureUnit);
    working_.densityUnit = ChosenCode(m_densityUnitsCombo, working_.densityUnit);
    working_.positionUnit = ChosenCode(m_positionUnitsCombo, working_.positionUnit);
    working_.positionVariables[0] = m_position1Combo->currentText();
    working_.positionVariables[1] = m_position2Combo->currentText();
    working_.positionVariables[2] = m_position3Combo->currentText();
    return 0;
}

int HydrocodeVarsParamsWgtImpl::StorePageParams(bool)
{
    if (!fileRead_)
        return 0;
    ReadWidgets();
    working_.Store(mainWindow_.Workspace().current().hydrocodeVars);
    return 0;
}

// Works from the stored workspace, not from working_, so edits on the page count only after
// StorePageParams.
int HydrocodeVarsParamsWgtImpl::LoadHydroVarsToStruct(EngineInputRecord& record, QString* problem)
{
    return LoadHydroGridInput(mainWindow_.Workspace().current(), mainWindow_.GetHydroFileData(), record, problem);
}

void HydrocodeVarsParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::HydroVars);
}

void HydrocodeVarsParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::HydroVars);
}

void HydrocodeVarsParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::HydroVars);
}
