/*
 * Edits a private list of material records through one shared set of widgets, with shown_ pointing
 * at the record those widgets describe. Loading runs from record to widgets through ShowMaterial;
 * saving runs back through CommitCurrentMaterial, which parses the widgets into the working-copy
 * members first and writes to shown_ after the whole check has passed. A successful commit
 * rebuilds the material rows, so handlers carry record pointers, not row pointers, across it.
 * Element additions, deletions and fraction edits go straight to the shown record. ShowPage must
 * set singleCell_ before the load, because it decides which widgets and fields are in force.
 */
#include "setup/material_params_wgt_impl.h"

#include "setup/atomic_model_sync.h"
#include "setup/hydrocode_file_data.h"
#include "setup/list_views.h"
#include "setup/main_window_services.h"
#include "setup/material_list_items.h"
#include "setup/number_entry.h"
#include "setup/opacity_file_list.h"
#include "setup/page_file_dialogs.h"
#include "setup/page_file_read.h"
#include "setup/page_navigation.h"
#include "setup/periodic_table_selector_impl.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDcaTab = 0;
constexpr int kNonDcaTab = 1;
// Position of the fraction in the rows FillElementList builds: 0 is the atomic number, 1 the
// symbol, 2 the fraction. Editing, change handling and the commit use this index, so it must move
// with the column order.
constexpr int kFractionColumn = 2;
// Highest suffix GetNextUniqueMaterialName tries. Suffixes start at 2, so a base name has 997
// candidates.
constexpr int kMaxNameSuffix = 998;

// Materials in name order; materials of one name keep their list order.
std::vector<MaterialRecord*> ByName(const LinkedList<MaterialRecord>& materials)
{
    std::vector<MaterialRecord*> sorted;
    for (MaterialRecord* material = materials.head(); material != nullptr; material = material->next)
        sorted.push_back(material);
    // QString compares by character code, so upper case sorts before lower case: Zinc comes before
    // aluminum. Just the pointers are sorted; the linked list keeps its own order, which is the
    // order StorePageParams writes.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MaterialRecord* a, const MaterialRecord* b) { return a->name < b->name; });
    return sorted;
}

// Elements by atomic number, then isotope index (the element before its
// isotopes); equal pairs keep their list order.
std::vector<AtomicElementRecord*> ByAtomicNumber(const LinkedList<AtomicElementRecord>& elements)
{
    std::vector<AtomicElementRecord*> sorted;
    for (AtomicElementRecord* element = elements.head(); element != nullptr; element = element->next)
        sorted.push_back(element);
    // For example, (6,0), (1,2), (1,0) as atomic number and isotope index come out as (1,0),
    // (1,2), (6,0).
    std::stable_sort(sorted.begin(), sorted.end(), [](const AtomicElementRecord* a, const AtomicElementRecord* b) {
        if (a->atomicNumber != b->atomicNumber)
            return a->atomicNumber < b->atomicNumber;
        return a->isotopeIndex < b->isotopeIndex;
    });
    return sorted;
}

// The tests run in order of precedence: a DCA material shows its composition even when its emitter
// flag is set, and the opacity file name is left for a tabulated material that is no emitter.
QString ElementsColumnText(const MaterialRecord& material)
{
    if (material.materialType == MaterialRecord::kDca)
        return material.GetCompositionText();
    if (material.opaqueEmitter == 1)
        return QStringLiteral("Opaque emitter");
    return material.opacityFile;
}

}  // namespace

MaterialParamsWgtImpl::MaterialParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                             Qt::WindowFlags flags)
    : MaterialParamsWgt(parent, name, flags), mainWindow_(mainWindow)
{
    // singleCell_ is still false here, so the page starts in its simulation-file form until
    // ShowPage reads the run type.
    SetupListViews();
    OnDCAOpacModelRadio();
    CopyMaterialsFromWorkspace();
    ShowSingleCellControls();
}

void MaterialParamsWgtImpl::SetupListViews()
{
    SetListColumns(m_materialsListView, {{120, QHeaderView::Interactive, Qt::AlignLeft},
                                     {110, QHeaderView::Interactive, Qt::AlignLeft},
                                     {60, QHeaderView::Interactive, Qt::AlignHCenter},
                                     {210, QHeaderView::Stretch, Qt::AlignLeft}});
    SetListColumns(m_dcaElementsListView, {{90, QHeaderView::Interactive, Qt::AlignHCenter},
                                       {50, QHeaderView::Interactive, Qt::AlignHCenter},
                                       {200, QHeaderView::Stretch, Qt::AlignLeft}});
}

// True for kLsp alone. kLsp2 fills the variable combo from the same material names but leaves the
// atomic weight open to typing.
bool MaterialParamsWgtImpl::IsLspFile() const
{
    const SimTypeRunParams& simType = mainWindow_.Workspace().current().simType;
    return simType.hydroModelId == SimTypeRunParams::kSimulationFile && simType.fileFormatId == SimTypeRunParams::kLsp;
}

int MaterialParamsWgtImpl::ShowPage()
{
    // Set before the load callback runs, since FillHydroVariableCombo, the material rows and
    // LoadMaterialWidgets all branch on it.
    singleCell_ = mainWindow_.Workspace().current().simType.hydroModelId == SimTypeRunParams::kSingleCell;
    // For such a file OnSingleClickHydroVariableCombo takes the weight from the variable combo's
    // text, so typing is shut off.
    m_meanAtomicWeightEdit->setEnabled(!IsLspFile());
    return ShowPageAfterFileRead(mainWindow_, *this, [this] { LoadPage(); });
}

// The combos are filled before the materials are shown: LoadMaterialWidgets finds a material's
// variable and opacity file by searching the entries, and would miss them in lists not yet filled.
void MaterialParamsWgtImpl::LoadPage()
{
    FillHydroVariableCombo();
    FillOpacityFileList();
    CopyMaterialsFromWorkspace();
    ShowSingleCellControls();
}

void MaterialParamsWgtImpl::FillHydroVariableCombo()
{
    const WorkspaceRunParams& params = mainWindow_.Workspace().current();
    if (singleCell_) {
        m_hydrofileVariableIDCombo->clear();
        m_hydrofileVariableIDCombo->hide();
        return;
    }
    switch (params.simType.fileFormatId) {
    case SimTypeRunParams::kExodus:
    case SimTypeRunParams::kPdb:
        m_hydrofileVariableIDCombo->clear();
        m_hydrofileVariableIDCombo->addItems(params.hydrocodeVars.materialFracVariables);
        break;
    case SimTypeRunParams::kLsp:
    case SimTypeRunParams::kLsp2:
        m_hydrofileVariableIDCombo->clear();
        m_hydrofileVariableIDCombo->addItems(mainWindow_.GetHydroFileData().materialNames);
        break;
    // Other formats leave the combo's entries as they were.
    default:
        break;
    }
}

void MaterialParamsWgtImpl::FillOpacityFileList()
{
    // A shown material keeps its file when the new directory holds one of that name.
    const QString shownFile = m_opacFilesCombo->currentText();
    // clear() also empties the current text, which is why it is read first.
    m_opacFilesCombo->clear();
    m_opacFilesCombo->addItems(ListOpacityFiles(OpacityTableDirectory(mainWindow_.GetPreferences())));
    if (const int index = m_opacFilesCombo->findText(shownFile, Qt::MatchExactly); index >= 0)
        m_opacFilesCombo->setCurrentIndex(index);
}

void MaterialParamsWgtImpl::OnOpacityDirChanged()
{
    FillOpacityFileList();
}

// Replaces the page's records with fresh copies, dropping edits not yet stored. The material rows
// still refer to the removed records until RefreshMaterialList runs, so both callers go on to
// ShowSingleCellControls at once.
void MaterialParamsWgtImpl::CopyMaterialsFromWorkspace()
{
    shown_ = nullptr;
    materials_.RemoveAllItems();
    WorkspaceRunParams& params = mainWindow_.Workspace().current();
    for (const MaterialRecord* source = params.materials.materials.head(); source != nullptr; source = source->next) {
        MaterialRecord* copy = materials_.AddNewItem();
        *copy = *source;
        // Set after the assignment, so that this owner is the one that stands.
        copy->SetOwner(&params);
    }
}

// Besides switching the controls, this rebuilds the rows, since their second column holds a number
// fraction or a variable depending on singleCell_, and then loads the first material into the
// widgets.
void MaterialParamsWgtImpl::ShowSingleCellControls()
{
    m_ssNumberFractionLabel->setVisible(singleCell_);
    m_ssNumberFractionEdit->setVisible(singleCell_);
    m_initDensityLabel->setVisible(!singleCell_);
    m_hydrofileVariableIDCombo->setVisible(!singleCell_);
    RefreshMaterialList();
    SelectFirstMaterial();
}

// clear() deletes the row items and with them the selection, so a QTreeWidgetItem pointer taken
// earlier is dead after this call. A caller that needs a selected row restores it through
// SelectMaterialItem or SelectFirstMaterial.
void MaterialParamsWgtImpl::RefreshMaterialList()
{
    m_materialsListView->clear();
    for (MaterialRecord* material : ByName(materials_)) {
        const QString fractionId =
            singleCell_ ? QString::number(material->numberFraction, 'g', 6) : material->hydroVariable;
        // The rounding is for the list alone: a weight of 26.98154 reads 26.982 here, while the
        // edit field gets the text of DisplayedNumber.
        auto* item = new MaterialListViewItem(m_materialsListView,
                                              {material->name, fractionId,
                                               QString::number(material->meanAtomicWeight, 'g', 5),
                                               ElementsColumnText(*material)},
                                              material);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
}

// First means first by name, as RefreshMaterialList orders the rows. With no rows the widgets are
// cleared and disabled, and CommitCurrentMaterial then has nothing to do.
void MaterialParamsWgtImpl::SelectFirstMaterial()
{
    auto* first = static_cast<MaterialListViewItem*>(m_materialsListView->topLevelItem(0));
    if (first == nullptr) {
        shown_ = nullptr;
        EnableMaterialProperties(false);
        return;
    }
    m_materialsListView->setCurrentItem(first);
    ShowMaterial(first->material);
}

// Rows are found by record identity, not by name, because two materials may share a name. With no
// matching row the selection stays as it is.
void MaterialParamsWgtImpl::SelectMaterialItem(const MaterialRecord* material)
{
    for (int i = 0; i < m_materialsListView->topLevelItemCount(); ++i) {
        auto* item = static_cast<MaterialListViewItem*>(m_materialsListView->topLevelItem(i));
        if (item->material == material) {
            m_materialsListView->setCurrentItem(item);
            m_materialsListView->scrollToItem(item);
            return;
        }
    }
}

// Returns records instead of rows, so the result stays usable when a commit rebuilds the list.
QList<MaterialRecord*> MaterialParamsWgtImpl::SelectedMaterials() const
{
    QList<MaterialRecord*> selected;
    for (QTreeWidgetItem* item : m_materialsListView->selectedItems())
        selected << static_cast<MaterialListViewItem*>(item)->material;
    return selected;
}

void MaterialParamsWgtImpl::ShowMaterial(MaterialRecord* material)
{
    shown_ = material;
    LoadMaterialWidgets(*material);
    EnableMaterialProperties(true);
}

// The enabled state of the group box doubles as a guard: CommitCurrentMaterial stores nothing
// while it is disabled.
void MaterialParamsWgtImpl::EnableMaterialProperties(bool enable)
{
    m_materialPropsGroupBox->setEnabled(enable);
    if (!enable)
        ClearMaterialProperties();
}

void MaterialParamsWgtImpl::ClearMaterialProperties()
{
    m_materialNameEdit->clear();
    m_meanAtomicWeightEdit->clear();
    m_ssNumberFractionEdit->clear();
    if (m_hydrofileVariableIDCombo->count() > 0)
        m_hydrofileVariableIDCombo->setCurrentIndex(0);
    m_DCAOpacityModelRadio->setChecked(true);
    m_ssNumberFractionEdit->setText(QStringLiteral("1"));
    m_dcaElementsListView->clear();
    m_customOpacFileEdit->clear();
    m_opacModelTabWidget->setCurrentIndex(kDcaTab);
}

// Order matters here: the emitter box is set before the model radio handlers run, because
// OnNonDCAOpacModelRadio picks its page from that box.
void MaterialParamsWgtImpl::LoadMaterialWidgets(const MaterialRecord& material)
{
    m_materialNameEdit->setText(material.name);
    if (singleCell_) {
        m_ssNumberFractionEdit->setText(DisplayedNumber(material.numberFraction));
    } else if (const int index = m_hydrofileVariableIDCombo->findText(material.hydroVariable, Qt::MatchExactly);
               index >= 0) {
        m_hydrofileVariableIDCombo->setCurrentIndex(index);
    } else if (m_hydrofileVariableIDCombo->currentIndex() >= 0) {
        // A variable the file does not offer stands in the current entry, so a commit keeps it.
        m_hydrofileVariableIDCombo->setItemText(m_hydrofileVariableIDCombo->currentIndex(), material.hydroVariable);
    }
    m_meanAtomicWeightEdit->setText(DisplayedNumber(material.meanAtomicWeight));
    {
        // The run takes an emitter's spectrum from its file whatever its
        // opacity model, so loading shows both as stored: the switches a
        // click on either control makes are for the user's choices.
        const QSignalBlocker blocker(m_opaqueEmCheckBox);
        m_opaqueEmCheckBox->setChecked(material.opaqueEmitter == 1);
    }
    m_opaqueEmLineEdit->setText(material.opaqueEmitter == 1 ? material.opaqueEmitterFile : QString());
    if (material.materialType == MaterialRecord::kOpacityTable) {
        m_nonDCAOpacityModelRadio->setChecked(true);
        OnNonDCAOpacModelRadio();
    } else {
        m_DCAOpacityModelRadio->setChecked(true);
        // ShowDcaTab is called instead of OnDCAOpacModelRadio, which would clear the emitter box
        // just loaded.
        ShowDcaTab();
    }
    if (material.opacityLocator == MaterialRecord::kUserPath) {
        m_customOpacRadioBtn->setChecked(true);
        OnCustomOpacRadio();
        m_customOpacFileEdit->setText(material.opacityFile);
    } else {
        m_defOpacRadioBtn->setChecked(true);
        OnDefaultOpacRadio();
        // A file the directory does not hold leaves the box without a current
        // entry, so that a commit does not give the material another table.
        m_opacFilesCombo->setCurrentIndex(m_opacFilesCombo->findText(material.opacityFile, Qt::MatchExactly));
        m_customOpacFileEdit->clear();
    }
    FillElementList(material);
}

void MaterialParamsWgtImpl::FillElementList(const MaterialRecord& material)
{
    // Building rows emits item changes that OnDCANumberFractionChanged would take for typed
    // fractions; the blocker holds them back.
    const QSignalBlocker blocker(m_dcaElementsListView);
    m_dcaElementsListView->clear();
    for (AtomicElementRecord* element : ByAtomicNumber(material.elements)) {
        // A fraction of 0.5 is shown as 5.0000e-01. CheckElementRows parses this text again at
        // commit, and the row keeps the record pointer for edits and deletion.
        auto* item = new MaterialDCAElementListViewItem(
            m_dcaElementsListView,
            {QString::number(element->atomicNumber), element->symbol, QString::number(element->numberFraction, 'e', 4)},
            element);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setTextAlignment(0, Qt::AlignCenter);
        item->setTextAlignment(1, Qt::AlignCenter);
    }
}

// Returns 0 both after a store and when there is nothing to commit. On an error the fields
// StoreWorkingCopy writes stay as they were, because it runs after the check has passed in full.
int MaterialParamsWgtImpl::CommitCurrentMaterial()
{
    if (shown_ == nullptr || !m_materialPropsGroupBox->isEnabled())
        return 0;
    if (const int errors = CheckMaterialWidgets(); errors > 0)
        return errors;
    StoreWorkingCopy();
    RefreshMaterialList();
    return 0;
}

int MaterialParamsWgtImpl::CommitOrKeepShown()
{
    const int errors = CommitCurrentMaterial();
    if (errors > 0)
        SelectMaterialItem(shown_);
    return errors;
}

// Parses the widgets into the working-copy members and stops at the first bad value, so the result
// is 0 or 1. After a failure the members hold a mix of new and earlier values, and must not be
// stored.
int MaterialParamsWgtImpl::CheckMaterialWidgets()
{
    name_ = m_materialNameEdit->text();
    materialType_ = m_DCAOpacityModelRadio->isChecked() ? MaterialRecord::kDca : MaterialRecord::kOpacityTable;
    opaqueEmitter_ = m_opaqueEmCheckBox->isChecked() ? 1 : 0;
    opaqueEmitterFile_ = opaqueEmitter_ == 1 ? m_opaqueEmLineEdit->text() : QString();
    bool ok = false;
    if (singleCell_) {
        // Accepts 0 to 1 inclusive; an entry of 1.2 brings a warning and ends the commit.
        numberFraction_ = GetLabeledLineEditDouble(m_ssNumberFractionEdit, m_ssNumberFractionLabel, 0.0, 1.0, &ok, true);
        if (!ok)
            return 1;
    } else {
        hydroVariable_ = m_hydrofileVariableIDCombo->currentText();
    }
    meanAtomicWeight_ = GetLabeledLineEditDouble(m_meanAtomicWeightEdit, m_meanAtomicWeightLabel, 1.0, 250.0, &ok, true);
    if (!ok)
        return 1;
    if (m_defOpacRadioBtn->isChecked()) {
        opacityLocator_ = MaterialRecord::kInOpacityDirectory;
        opacityFile_ = m_opacFilesCombo->currentText();
    } else {
        opacityLocator_ = MaterialRecord::kUserPath;
        opacityFile_ = m_customOpacFileEdit->text();
    }
    // Cleared before the early return, so a tabulated material hands SetElements an empty list
    // instead of the elements of the material checked before it.
    elements_.RemoveAllItems();
    if (materialType_ != MaterialRecord::kDca)
        return 0;
    return CheckElementRows();
}

// Each row, top to bottom, becomes a new element of the working copy: the
// element or isotope its record names, with the row's number fraction.
int MaterialParamsWgtImpl::CheckElementRows()
{
    WorkspaceRunParams& params = mainWindow_.Workspace().current();
    for (int i = 0; i < m_dcaElementsListView->topLevelItemCount(); ++i) {
        auto* row = static_cast<MaterialDCAElementListViewItem*>(m_dcaElementsListView->topLevelItem(i));
        bool ok = false;
        // The row's text is read, not the record's fraction: the record keeps its old number when
        // typed text does not convert, and the check has to see the bad text to report it.
        const double fraction = GetStringDouble(row->text(kFractionColumn), &ok, true);
        if (!ok)
            return 1;
        AtomicElementRecord* element = elements_.AddNewItem();
        element->owner = &params;
        // Column 0 supplies the atomic number, but the isotope index has no column of its own and
        // comes from the row's record.
        element->SetElement(row->text(0).toInt(), row->element->isotopeIndex);
        element->symbol = params.elements.GetSymbol(element->atomicNumber, element->isotopeIndex);
        element->numberFraction = fraction;
    }
    return 0;
}

void MaterialParamsWgtImpl::StoreWorkingCopy()
{
    shown_->name = name_;
    shown_->owner = &mainWindow_.Workspace().current();
    shown_->materialType = materialType_;
    shown_->meanAtomicWeight = meanAtomicWeight_;
    // Just the member that applies to the run type is written; the other keeps the value it had in
    // the record.
    if (singleCell_)
        shown_->numberFraction = numberFraction_;
    else
        shown_->hydroVariable = hydroVariable_;
    shown_->opacityLocator = opacityLocator_;
    shown_->opacityFile = opacityFile_;
    shown_->SetElements(elements_);
    shown_->opaqueEmitter = opaqueEmitter_;
    shown_->opaqueEmitterFile = opaqueEmitterFile_;
}

// Catches the const char* an addition throws and lets other exceptions pass. The callers receive
// the new record through a captured pointer, which stays null on a refusal, so they return at once
// on false.
bool MaterialParamsWgtImpl::AddToList(const std::function<void()>& add) const
{
    try {
        add();
        return true;
    } catch (const char* text) {
        workspace_messages::ShowWarning(QString::fromLatin1(text));
        return false;
    }
}

// The new record is set up by way of the widgets: the defaults are put there, and the second
// commit copies them into the record and creates its row. The previous material has to be
// committed first, as the defaults overwrite its widgets.
void MaterialParamsWgtImpl::OnAddMaterialButton()
{
    if (CommitOrKeepShown() > 0)
        return;
    ++nameCounter_;
    MaterialRecord* material = nullptr;
    if (!AddToList([&] { material = materials_.AddNewItem(); }))
        return;
    material->SetOwner(&mainWindow_.Workspace().current());
    shown_ = material;
    SetNewMaterialDefaults();
    // Must precede the commit, which skips a disabled group box, the state left when the list was
    // empty.
    EnableMaterialProperties(true);
    CommitCurrentMaterial();
    SelectMaterialItem(material);
    m_materialNameEdit->setFocus();
    m_materialNameEdit->selectAll();
}

void MaterialParamsWgtImpl::SetNewMaterialDefaults()
{
    m_materialNameEdit->setText(GetNewMaterialName());
    m_DCAOpacityModelRadio->setChecked(true);
    OnDCAOpacModelRadio();
    // For an LSP file the combo's entry text serves as the weight, matching
    // OnSingleClickHydroVariableCombo.
    m_meanAtomicWeightEdit->setText(IsLspFile() ? m_hydrofileVariableIDCombo->currentText() : QStringLiteral("1.0"));
    if (singleCell_)
        m_ssNumberFractionEdit->setText(QStringLiteral("1"));
    m_dcaElementsListView->clear();
    m_customOpacFileEdit->clear();
    m_opaqueEmCheckBox->setChecked(false);
    m_opaqueEmLineEdit->clear();
}

// With a counter of 3 the name is Material_3, or one from Material_3_2 onward when the workspace
// already has a Material_3.
QString MaterialParamsWgtImpl::GetNewMaterialName() const
{
    const QString name = QStringLiteral("Material_") + QString::number(nameCounter_);
    if (mainWindow_.Workspace().current().materials.FindMaterial(name) != nullptr)
        return GetNextUniqueMaterialName(name);
    return name;
}

// Takes the lowest free suffix among the page's own records: with Al_2 present, base Al gives
// Al_3. The base gets a suffix even if it is free itself. When suffix 998 is taken too, a warning
// is shown and the name comes back empty.
QString MaterialParamsWgtImpl::GetNextUniqueMaterialName(const QString& baseName) const
{
    for (int i = 2; i <= kMaxNameSuffix; ++i) {
        const QString candidate = baseName + QLatin1Char('_') + QString::number(i);
        bool taken = false;
        for (const MaterialRecord* material = materials_.head(); material != nullptr && !taken;
             material = material->next)
            taken = material->name == candidate;
        if (!taken)
            return candidate;
    }
    workspace_messages::ShowWarning(QStringLiteral(
        "Error in <MaterialParamsWgtImpl::GetNextUniqueMaterialName>:  Unique Name for Material Was Not Found."));
    return {};
}

void MaterialParamsWgtImpl::OnDuplicateMaterialButton()
{
    const QList<MaterialRecord*> selected = SelectedMaterials();
    if (selected.isEmpty())
        return;
    // The record is picked before the commit rebuilds the rows and copied after it, so a duplicate
    // of the shown material includes the edits just committed.
    MaterialRecord* source = selected.first();
    if (CommitOrKeepShown() > 0 || source == nullptr)
        return;
    MaterialRecord* copy = nullptr;
    if (!AddToList([&] { copy = materials_.AddNewItem(); }))
        return;
    *copy = *source;
    copy->SetOwner(&mainWindow_.Workspace().current());
    // The suffix is added to the full name, so duplicating Al_2 tries Al_2_2 first.
    copy->name = GetNextUniqueMaterialName(source->name);
    RefreshMaterialList();
    SelectMaterialItem(copy);
    ShowMaterial(copy);
}

// An empty selection counts as a refusal, which lets the caller stop on one test.
int MaterialParamsWgtImpl::ConfirmDeleteMaterials(const QList<MaterialRecord*>& selected) const
{
    if (selected.isEmpty())
        return 1;
    QString text = QStringLiteral("Are you sure you want to delete the following materials: \n\n");
    for (const MaterialRecord* material : selected)
        text += QStringLiteral("        ") + material->name + QLatin1Char('\n');
    return mainWindow_.AskInformationYesNo(mainWindow_.GetProductName(), text) ? 0 : 1;
}

// A shown material that is itself selected is not committed, so bad input in its widgets cannot
// block its deletion. Otherwise the commit follows the confirmation, and a failure there leaves
// the whole selection undeleted.
void MaterialParamsWgtImpl::OnDeleteMaterialButton()
{
    const QList<MaterialRecord*> selected = SelectedMaterials();
    if (ConfirmDeleteMaterials(selected) != 0)
        return;
    // Edits of a material that stays are kept, as every other turn keeps them.
    if (!selected.contains(shown_) && CommitOrKeepShown() > 0)
        return;
    for (MaterialRecord* material : selected)
        materials_.RemoveItem(material);
    // Cleared even when the shown material survives. SelectFirstMaterial then picks what to show,
    // and nothing can commit into a removed record.
    shown_ = nullptr;
    RefreshMaterialList();
    SelectFirstMaterial();
}

void MaterialParamsWgtImpl::SwitchToMaterial(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    // Read before the commit, whose RefreshMaterialList deletes the clicked item.
    MaterialRecord* material = static_cast<MaterialListViewItem*>(item)->material;
    if (CommitOrKeepShown() > 0)
        return;
    ShowMaterial(material);
    // A commit leaves the rebuilt list without a selection, so the row is looked up again by its
    // record.
    SelectMaterialItem(material);
}

void MaterialParamsWgtImpl::OnSingleClickMaterialListView(QTreeWidgetItem* item)
{
    SwitchToMaterial(item);
}

void MaterialParamsWgtImpl::OnDoubleClickMaterialListView(QTreeWidgetItem* item)
{
    SwitchToMaterial(item);
}

// The target tab is enabled and made current before the other is disabled, so the tab being
// disabled is not the current one.
void MaterialParamsWgtImpl::ShowDcaTab()
{
    m_opacModelTabWidget->setTabEnabled(kDcaTab, true);
    m_opacModelTabWidget->setCurrentIndex(kDcaTab);
    m_opacModelTabWidget->setTabEnabled(kNonDcaTab, false);
}

void MaterialParamsWgtImpl::OnDCAOpacModelRadio()
{
    ShowDcaTab();
    // Unblocked, the change could reach OnOpaqueEmitterCheckBox, which selects the non-DCA radio
    // and would undo the user's choice.
    const QSignalBlocker blocker(m_opaqueEmCheckBox);
    m_opaqueEmCheckBox->setChecked(false);
}

void MaterialParamsWgtImpl::OnNonDCAOpacModelRadio()
{
    m_opacModelTabWidget->setTabEnabled(kNonDcaTab, true);
    m_opacModelTabWidget->setCurrentIndex(kNonDcaTab);
    m_opacModelTabWidget->setTabEnabled(kDcaTab, false);
    m_nondcaWidgetStack->setCurrentWidget(m_opaqueEmCheckBox->isChecked() ? OpaqueEm_Page : OpacFile_Page);
}

// The new state is not needed: checking and unchecking both lead to the non-DCA tab, and
// OnNonDCAOpacModelRadio reads the box to choose the page.
void MaterialParamsWgtImpl::OnOpaqueEmitterCheckBox(bool)
{
    m_nonDCAOpacityModelRadio->setChecked(true);
    OnNonDCAOpacModelRadio();
}

// The custom path stays in its disabled field, so switching back brings it up again; while this
// radio is checked, CheckMaterialWidgets reads the combo instead.
void MaterialParamsWgtImpl::OnDefaultOpacRadio()
{
    m_customOpacRadioBtn->setChecked(false);
    m_customOpacFileEdit->setEnabled(false);
    m_nonDCAOpacBrowseButton->setEnabled(false);
    m_opacFilesCombo->setEnabled(true);
}

void MaterialParamsWgtImpl::OnCustomOpacRadio()
{
    m_defOpacRadioBtn->setChecked(false);
    m_customOpacFileEdit->setEnabled(true);
    m_nonDCAOpacBrowseButton->setEnabled(true);
    m_opacFilesCombo->setEnabled(false);
}

void MaterialParamsWgtImpl::OnSingleClickHydroVariableCombo(int)
{
    if (!singleCell_ && IsLspFile())
        m_meanAtomicWeightEdit->setText(m_hydrofileVariableIDCombo->currentText());
}

// Adds to the shown record at once, without a commit. Fractions typed earlier survive the refill,
// since OnDCANumberFractionChanged has stored them in the record.
void MaterialParamsWgtImpl::OnAddDCAElementButton()
{
    if (shown_ == nullptr)
        return;
    PeriodicTableSelectorImpl& selector = mainWindow_.GetPeriodicTableSelector();
    selector.ResetSelection();
    if (mainWindow_.RunModalDialog(selector) != QDialog::Accepted)
        return;
    AtomicElementRecord* added = nullptr;
    if (!AddToList([&] { added = shown_->AddElement(selector.GetAtomicNumber(), selector.GetIsotopeIndex()); }))
        return;
    FillElementList(*shown_);
    // The refill sorts the rows, so the new one is found by its record pointer, not by position.
    for (int i = 0; i < m_dcaElementsListView->topLevelItemCount(); ++i) {
        auto* row = static_cast<MaterialDCAElementListViewItem*>(m_dcaElementsListView->topLevelItem(i));
        if (row->element == added)
            m_dcaElementsListView->setCurrentItem(row);
    }
}

void MaterialParamsWgtImpl::OnSetDCANumFractionButton()
{
    const QList<QTreeWidgetItem*> selected = m_dcaElementsListView->selectedItems();
    if (!selected.isEmpty())
        m_dcaElementsListView->editItem(selected.first(), kFractionColumn);
}

void MaterialParamsWgtImpl::OnDoubleClickDCAElementsListView(QTreeWidgetItem*)
{
    OnSetDCANumFractionButton();
}

// Writes a typed fraction straight to the record. Text that does not convert leaves the record
// alone and stays in the row, where CheckElementRows reports it at the next commit.
void MaterialParamsWgtImpl::OnDCANumberFractionChanged(QTreeWidgetItem* item, int column)
{
    if (item == nullptr || column != kFractionColumn)
        return;
    bool ok = false;
    const double fraction = item->text(kFractionColumn).trimmed().toDouble(&ok);
    if (ok)
        static_cast<MaterialDCAElementListViewItem*>(item)->element->numberFraction = fraction;
}

void MaterialParamsWgtImpl::OnDeleteDCAElementButton()
{
    if (shown_ == nullptr)
        return;
    // The rows go on pointing at removed records until FillElementList rebuilds them, so the
    // refill has to follow directly.
    for (QTreeWidgetItem* item : m_dcaElementsListView->selectedItems())
        shown_->elements.RemoveItem(static_cast<MaterialDCAElementListViewItem*>(item)->element);
    FillElementList(*shown_);
}

// A path of /data/op/al.dat gives /data/op; a relative path is first resolved against the
// workspace directory. An empty path, or one that does not resolve, falls back to the start
// directory from the preferences.
QString MaterialParamsWgtImpl::StartDirectoryOf(const QString& path) const
{
    if (!path.isEmpty()) {
        const QString absolute = MakeAbsoluteWorkspacePath(path, mainWindow_.GetWorkspaceDir(), false);
        if (!absolute.isEmpty())
            return QFileInfo(absolute).absolutePath();
    }
    return FileDialogStartDirectory(mainWindow_.GetPreferences());
}

void MaterialParamsWgtImpl::OnBrowseNonDCAOpacFileButton()
{
    const QString chosen =
        mainWindow_.ChooseOpenFile(QStringLiteral("Select Multigroup Opacity File"),
                                   StartDirectoryOf(m_customOpacFileEdit->text()), QStringLiteral("All files (*)"));
    // An empty result keeps the path already entered.
    if (!chosen.isEmpty())
        m_customOpacFileEdit->setText(chosen);
}

void MaterialParamsWgtImpl::OnOpaqueEmitterFileButton()
{
    const QString chosen = ChooseFileToOpen(mainWindow_, QStringLiteral("Select Opaque Emitter File"),
                                            QStringLiteral("All files (*)"));
    if (!chosen.isEmpty())
        m_opaqueEmLineEdit->setText(chosen);
}

// Writes the page's records in list order, not in the name order shown. The workspace list is
// emptied after the commit has succeeded, so a rejected entry leaves it untouched.
int MaterialParamsWgtImpl::StorePageParams(bool)
{
    if (const int errors = CommitOrKeepShown(); errors > 0)
        return errors;
    WorkspaceRunParams& params = mainWindow_.Workspace().current();
    params.materials.materials.RemoveAllItems();
    for (const MaterialRecord* material = materials_.head(); material != nullptr; material = material->next) {
        MaterialRecord* copy = params.materials.materials.AddNewItem();
        *copy = *material;
        copy->SetOwner(&params);
    }
    // Both calls work from the materials just stored, so they come after the copy loop.
    PushAtomicModelsToMaterials(params);
    params.atomicData.UpdateElementsFromMaterials();
    return 0;
}

void MaterialParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::Materials);
}

void MaterialParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::Materials);
}

void MaterialParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::Materials);
}
