/*
 * Edits the atomic model of each element in a working copy, elements_, that reaches the workspace
 * only through StorePageParams. ShowPage copies the elements in, rebuilds the list and shows the
 * first one; shown_ then points to the record whose data is in the widgets, and isotopeIndex_
 * completes its key. Before another element is shown, CommitCurrentElement checks the widgets into
 * member variables and stores these in shown_. A refused check leaves the record, the shown
 * element and the workspace as they were. StorePageParams commits once more, copies the list back
 * and passes the models on to the materials.
 */
#include "setup/atomic_data_params_wgt_impl.h"

#include "setup/atomic_model_sync.h"
#include "setup/atomic_model_tool.h"
#include "setup/list_views.h"
#include "setup/main_window_services.h"
#include "setup/page_file_dialogs.h"
#include "setup/page_navigation.h"
#include "setup/setup_preferences.h"
#include "workspace/file_helpers.h"
#include "workspace/list_items_copy.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <array>

namespace {

// The default model of the library's element files that elements beyond the
// element table stand for: they are taken from opacity tables.
constexpr int kTabularOpacitiesModel = 7;

// Ties a model ID to its two spellings. They are not interchangeable: model 4 is "K-Shell" in the
// box but "K-shell" in the list, and the lookup by box text is exact.
struct DefaultModel {
    int id;
    const char* boxText;   // item of the model box
    const char* listText;  // the list's model column
};

// In the order of the model box's items (IDs 1 to 6), then the model of
// elements beyond the table, which has no item.
constexpr std::array<DefaultModel, 7> kDefaultModels{{
    {1, "Backlighter Imaging", "Default:  Backlighter Imaging"},
    {2, "Backlighter K-Shell Spectroscopy", "Default:  Backlighter K-shell Spectroscopy"},
    {3, "Emission Imaging", "Default:  Emission Imaging"},
    {4, "Emission K-Shell Spectroscopy", "Default:  Emission K-shell Spectroscopy"},
    {5, "Emission Visible/UV/EUV Spectroscopy", "Default:  Emission Vis/UV/EUV Spectroscopy"},
    {6, "Low Temperature", "Default:  Low Temperature"},
    {kTabularOpacitiesModel, "Tabular Opacities", "Default:  Tabular Opacities"},
}};
// Counts the entries at the front of kDefaultModels that have a box item. It bounds both the
// search by text and the step from ID to item index, keeping the tabular model out of each.
constexpr int kBoxModels = 6;

// Gives the file path for a custom model and the list text for a default one. Any other specifier,
// or an ID that is not in the table, leaves the column empty.
QString ModelColumnText(const AtomicElementRecord& element)
{
    if (element.atmSpecifier == AtomicElementRecord::kCustomModel)
        return element.customModelFile;
    if (element.atmSpecifier != 0)
        return {};
    for (const DefaultModel& model : kDefaultModels) {
        if (model.id == element.defaultModelID)
            return QString::fromLatin1(model.listText);
    }
    return {};
}

// The ID of a model box item; 0 for any other text.
int ModelIdOfBoxText(const QString& text)
{
    for (int i = 0; i < kBoxModels; ++i) {
        if (text == QLatin1String(kDefaultModels[static_cast<std::size_t>(i)].boxText))
            return kDefaultModels[static_cast<std::size_t>(i)].id;
    }
    return 0;
}

}  // namespace

AtomicDataParamsWgtImpl::AtomicDataParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow,
                                                 const QString& name, Qt::WindowFlags flags)
    : AtomicDataParamsWgt(parent, name, flags), mainWindow_(mainWindow)
{
    ResetElementWidgets();
    SetupElementListView();
}

void AtomicDataParamsWgtImpl::ResetElementWidgets()
{
    m_elementIDEdit->clear();
    m_atomicNumberEdit->clear();
    m_customATMFileEdit->clear();
    // Looked up by text, so this must stay the exact spelling of an item; findText gives -1 for an
    // unknown text, which would leave the box without a choice.
    m_defaultATModelCombo->setCurrentIndex(m_defaultATModelCombo->findText(QStringLiteral("Emission K-Shell Spectroscopy")));
    m_defaultATModelRadio->setChecked(true);
    // setChecked does not send clicked, so the slot is called directly to set atmSpecifier_ and
    // enable the right widgets.
    OnATModelDefaultRadio();
}

void AtomicDataParamsWgtImpl::SetupElementListView()
{
    SetListColumns(m_elementsListView, {{40, QHeaderView::Interactive, Qt::AlignHCenter},
                                        {50, QHeaderView::Interactive, Qt::AlignHCenter},
                                        {90, QHeaderView::Interactive, Qt::AlignHCenter},
                                        {250, QHeaderView::Stretch, Qt::AlignLeft}});
    // itemClicked comes from the mouse, so the setCurrentItem calls in this class do not lead back
    // into OnClickSelection.
    connect(m_elementsListView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { OnClickSelection(item); });
}

// Starts over from the workspace each time the page is shown: edits in the working copy that were
// not stored are replaced.
int AtomicDataParamsWgtImpl::ShowPage()
{
    CopyElementsFromWorkspace();
    // Handlers that run here find shown_ null, so a commit among them does nothing while the list
    // still shows the old elements.
    QCoreApplication::processEvents();
    RefreshElementList();
    SelectFirstElement();
    show();
    return 0;
}

void AtomicDataParamsWgtImpl::CopyElementsFromWorkspace()
{
    // shown_ points into elements_, whose records the copy replaces, so it is dropped first.
    shown_ = nullptr;
    CopyListItems(elements_, mainWindow_.Workspace().current().atomicData.elements);
}

// Rebuilds the whole list from elements_. This deletes the old items, so no item pointer may be
// used after a call, and the selection has to be set again.
void AtomicDataParamsWgtImpl::RefreshElementList()
{
    m_elementsListView->clear();
    for (const AtomicElementRecord* element = elements_.head(); element != nullptr; element = element->next) {
        // The item keeps the isotope index because no column shows it; without it, two isotopes
        // with the same atomic number could not be told apart. Being given the list as parent, the
        // item is added to it and owned by it.
        auto* item = new UniqueElementListViewItem(
            m_elementsListView,
            {QString::number(element->atomicNumber), element->symbol, QString::number(element->atomicWeight, 'g', 6),
             ModelColumnText(*element)},
            element->isotopeIndex);
        for (int column = 0; column < 3; ++column)
            item->setTextAlignment(column, Qt::AlignCenter);
    }
}

AtomicElementRecord* AtomicDataParamsWgtImpl::FindElement(int atomicNumber, int isotopeIndex) const
{
    return FindElementIn(elements_, atomicNumber, isotopeIndex);
}

void AtomicDataParamsWgtImpl::SelectFirstElement()
{
    // The cast holds because RefreshElementList puts only items of this type in the list. An empty
    // list gives null.
    auto* first = static_cast<UniqueElementListViewItem*>(m_elementsListView->topLevelItem(0));
    if (first == nullptr) {
        shown_ = nullptr;
        EnableElementProperties(false);
        return;
    }
    m_elementsListView->setCurrentItem(first);
    // Set along with the shown element: CheckElementWidgets takes the atomic number from the
    // widgets but the isotope from here.
    isotopeIndex_ = first->isotopeIndex;
    if (AtomicElementRecord* element = FindElement(first->text(0).toInt(), isotopeIndex_))
        ShowElement(element);
}

// Moves only the highlight, found by both parts of the key; the widgets and shown_ stay as they
// are. If no item matches, nothing changes.
void AtomicDataParamsWgtImpl::SelectElementItem(int atomicNumber, int isotopeIndex)
{
    for (int i = 0; i < m_elementsListView->topLevelItemCount(); ++i) {
        auto* item = static_cast<UniqueElementListViewItem*>(m_elementsListView->topLevelItem(i));
        if (item->text(0).toInt() == atomicNumber && item->isotopeIndex == isotopeIndex) {
            m_elementsListView->setCurrentItem(item);
            m_elementsListView->scrollToItem(item);
            return;
        }
    }
}

void AtomicDataParamsWgtImpl::ShowElement(AtomicElementRecord* element)
{
    shown_ = element;
    LoadElementWidgets(*element);
    EnableElementProperties(true);
}

void AtomicDataParamsWgtImpl::EnableElementProperties(bool enable)
{
    // The enabled state also serves as a flag: CommitCurrentElement does nothing while the group
    // is disabled, so emptied widgets are never checked or stored.
    m_elementPropGroupBox->setEnabled(enable);
    if (!enable)
        ClearElementProperties();
}

void AtomicDataParamsWgtImpl::ClearElementProperties()
{
    m_elementIDEdit->clear();
    m_atomicNumberEdit->clear();
    m_customATMFileEdit->clear();
    // Without the placeholder reset, index -1 would still show the tabular opacity text of an
    // element shown earlier.
    m_defaultATModelCombo->setPlaceholderText(QString());
    m_defaultATModelCombo->setCurrentIndex(-1);
}

// Fills the widgets from the record. The radio slots run by direct call because setChecked does
// not trigger them, and the tabular case comes last because it disables widgets that the default
// radio slot has just enabled.
void AtomicDataParamsWgtImpl::LoadElementWidgets(const AtomicElementRecord& element)
{
    const ElementTable& table = mainWindow_.Workspace().current().elements;
    m_elementIDEdit->setText(element.symbol + QStringLiteral("  ( Z = ") + QString::number(element.atomicNumber) +
                             QStringLiteral(" )"));
    m_atomicNumberEdit->setText(QString::number(element.atomicNumber));
    m_elemNameEdit->setText(table.GetName(element.atomicNumber, element.isotopeIndex));
    m_elemAtWeightEdit->setText(
        QString::number(table.GetAtomicWeight(element.atomicNumber, element.isotopeIndex), 'g', 6));
    if (element.atmSpecifier != 0) {
        m_customATModelRadio->setChecked(true);
        OnATModelCustomRadio();
    } else {
        m_defaultATModelRadio->setChecked(true);
        OnATModelDefaultRadio();
    }
    m_customATMFileEdit->setText(element.customModelFile);
    // IDs start at 1 and items at 0, so model 4 selects item 3. The tabular model, ID 7, has no
    // item and is left to the branch below.
    if (element.defaultModelID >= 1 && element.defaultModelID <= kBoxModels)
        m_defaultATModelCombo->setCurrentIndex(element.defaultModelID - 1);
    if (element.atomicNumber > ElementTable::kMaxAtomicNumber)
        ShowTabularOpacityModel();
}

void AtomicDataParamsWgtImpl::ShowTabularOpacityModel()
{
    // With no item current, the box shows its placeholder, so the model can be named without
    // offering it as a choice.
    m_defaultATModelCombo->setPlaceholderText(QString::fromLatin1(kDefaultModels.back().boxText));
    m_defaultATModelCombo->setCurrentIndex(-1);
    m_defaultATModelCombo->setEnabled(false);
    m_viewDefaultATMButton->setEnabled(false);
}

void AtomicDataParamsWgtImpl::OnATModelDefaultRadio()
{
    atmSpecifier_ = 0;
    m_customATModelRadio->setChecked(false);
    m_defaultATModelCombo->setEnabled(true);
    m_viewDefaultATMButton->setEnabled(true);
    m_customATMFileEdit->setEnabled(false);
    m_customATMBrowseButton->setEnabled(false);
    m_customATMEditButton->setEnabled(false);
}

void AtomicDataParamsWgtImpl::OnATModelCustomRadio()
{
    atmSpecifier_ = AtomicElementRecord::kCustomModel;
    m_defaultATModelRadio->setChecked(false);
    m_defaultATModelCombo->setEnabled(false);
    m_viewDefaultATMButton->setEnabled(false);
    m_customATMFileEdit->setEnabled(true);
    m_customATMBrowseButton->setEnabled(true);
    m_customATMEditButton->setEnabled(true);
}

void AtomicDataParamsWgtImpl::OnAtModelDefComboChanged(const QString&)
{
    CommitCurrentElement();
}

// Brings the widgets into the shown record and returns the number of errors, with 0 also when
// there is nothing to commit. A typed path or a changed radio button waits for this call, which
// comes with the next element click, model choice, file browse or page store.
int AtomicDataParamsWgtImpl::CommitCurrentElement()
{
    if (!m_elementPropGroupBox->isEnabled() || shown_ == nullptr)
        return 0;
    if (const int errors = CheckElementWidgets(); errors > 0)
        return errors;
    StoreWorkingCopy();
    // The model column may have changed, and the list holds copies of the texts rather than the
    // records.
    RefreshElementList();
    return 0;
}

// Reads the number between the equals sign and the closing parenthesis: "Fe  ( Z = 26 )" yields "
// 26 ", which trims to 26. Text without that pattern is parsed whole, and an empty field gives
// false.
bool AtomicDataParamsWgtImpl::GetAtomicNumber(int& atomicNumber) const
{
    QString text = m_elementIDEdit->text();
    const int equals = text.indexOf(QLatin1Char('='));
    const int parenthesis = text.indexOf(QLatin1Char(')'));
    if (equals >= 0 && parenthesis > equals)
        text = text.mid(equals + 1, parenthesis - equals - 1);
    bool ok = false;
    atomicNumber = text.trimmed().toInt(&ok);
    return ok;
}

// Checks the resolved path but leaves the text alone, so a path relative to the workspace
// directory is stored as it was entered.
int AtomicDataParamsWgtImpl::CheckCustomFile(const QString& file) const
{
    if (file.isEmpty()) {
        workspace_messages::ShowWarning(
            QStringLiteral("Custom Atomic Model File not entered.\n\nEnter custom file or choose default model."));
        return 1;
    }
    const QString absolute = MakeAbsoluteWorkspacePath(file, mainWindow_.GetWorkspaceDir(), true);
    if (absolute.isEmpty())
        return 1;
    if (!QFileInfo::exists(absolute)) {
        workspace_messages::ShowWarning(QStringLiteral("Custom Atomic Model File not found.\n\n    File:  ") + file +
                                        QStringLiteral(".\n\nChoose another file."));
        return 1;
    }
    return 0;
}

// Returns 1 at the first refusal. Some members may already be set by then, but StoreWorkingCopy
// runs only after a 0, so the record itself is not changed in part.
int AtomicDataParamsWgtImpl::CheckElementWidgets()
{
    int atomicNumber = 0;
    if (!GetAtomicNumber(atomicNumber))
        return 1;
    const QString customFile = m_customATMFileEdit->text().trimmed();
    const bool custom = m_customATModelRadio->isChecked();
    if (custom && CheckCustomFile(customFile) > 0)
        return 1;
    const ElementTable& table = mainWindow_.Workspace().current().elements;
    atomicNumber_ = atomicNumber;
    symbol_ = table.GetSymbol(atomicNumber, isotopeIndex_);
    name_ = table.GetName(atomicNumber, isotopeIndex_);
    atomicWeight_ = table.GetAtomicWeight(atomicNumber, isotopeIndex_);
    atmSpecifier_ = custom ? AtomicElementRecord::kCustomModel : 0;
    // Kept even when the default model is chosen, so the path is still there when the user returns
    // to the custom model.
    customModelFile_ = customFile;
    // Elements beyond the table keep their model: the box offers none for them.
    if (atomicNumber > ElementTable::kMaxAtomicNumber) {
        defaultModelId_ = shown_->defaultModelID;
        return 0;
    }
    // A box without a current item gives an empty text, which matches no model and is refused
    // below.
    const int modelId = ModelIdOfBoxText(m_defaultATModelCombo->currentText());
    if (modelId == 0) {
        workspace_messages::ShowWarning(QStringLiteral("Error occurred in saving default atomic model."));
        return 1;
    }
    defaultModelId_ = modelId;
    return 0;
}

// Needs a shown element and members freshly filled by a successful CheckElementWidgets. It changes
// the record in elements_, not the one in the workspace.
void AtomicDataParamsWgtImpl::StoreWorkingCopy()
{
    shown_->name = name_;
    shown_->symbol = symbol_;
    shown_->SetElement(atomicNumber_, isotopeIndex_);
    shown_->atomicWeight = atomicWeight_;
    shown_->atmSpecifier = atmSpecifier_;
    shown_->customModelFile = customModelFile_;
    shown_->defaultModelID = defaultModelId_;
}

void AtomicDataParamsWgtImpl::OnClickSelection(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    // The key is read from the item before the commit, which rebuilds the list and deletes that
    // item. The element record found below stays valid, since a commit changes records in place.
    const int atomicNumber = item->text(0).toInt();
    const int isotopeIndex = static_cast<UniqueElementListViewItem*>(item)->isotopeIndex;
    AtomicElementRecord* element = FindElement(atomicNumber, isotopeIndex);
    if (element == nullptr)
        return;
    if (CommitCurrentElement() > 0) {
        // The widgets still show the previous element: so does the list.
        if (shown_ != nullptr)
            SelectElementItem(shown_->atomicNumber, shown_->isotopeIndex);
        return;
    }
    ShowElement(element);
    // Changed only after the commit, which still needs the isotope of the previous element. The
    // item is then selected by key, because the rebuilt list has a new one.
    isotopeIndex_ = isotopeIndex;
    SelectElementItem(atomicNumber, isotopeIndex);
}

void AtomicDataParamsWgtImpl::OnBrowseCustomATModelButton()
{
    SetupPreferences& preferences = mainWindow_.GetPreferences();
    QString startDirectory;
    // The dialog opens beside the file already entered, with a relative path taken from the
    // workspace directory. If there is no such path, the general start directory is used.
    if (const QString file = m_customATMFileEdit->text().trimmed(); !file.isEmpty()) {
        const QString absolute = MakeAbsoluteWorkspacePath(file, mainWindow_.GetWorkspaceDir(), false);
        if (!absolute.isEmpty())
            startDirectory = QFileInfo(absolute).absolutePath();
    }
    if (startDirectory.isEmpty())
        startDirectory = FileDialogStartDirectory(preferences);
    const QString chosen = mainWindow_.ChooseOpenFile(QStringLiteral("Select Atomic Model File"), startDirectory,
                                                      QStringLiteral("All files (*)"));
    if (!chosen.isEmpty()) {
        m_customATMFileEdit->setText(chosen);
        preferences.SetLastAccessedDirectory(QFileInfo(chosen).absolutePath());
    }
    // Puts the chosen path into the record and the list column at once instead of at the next
    // element click.
    CommitCurrentElement();
}

void AtomicDataParamsWgtImpl::OnEditCustomATModelButton()
{
    if (const QString file = m_customATMFileEdit->text(); !file.isEmpty()) {
        const QString absolute = MakeAbsoluteWorkspacePath(file, mainWindow_.GetWorkspaceDir(), true);
        if (absolute.isEmpty())
            return;
        if (QFileInfo::exists(absolute)) {
            LaunchQuenrik(absolute);
            return;
        }
    }
    workspace_messages::ShowWarning(
        QStringLiteral("Custom atomic model file not found.\n\nReenter filepath or browse for another file.\n"));
}

void AtomicDataParamsWgtImpl::OnViewDefaultATModelButton()
{
    if (shown_ == nullptr)
        return;
    // The file is looked up from the record, not from the box. A choice in the box has already
    // been committed to it by OnAtModelDefComboChanged.
    const QString file = shown_->FindAtomicModelFile(0);
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        LaunchQuenrik(file);
        return;
    }
    workspace_messages::ShowWarning(
        QStringLiteral("Default atomic model file not found.\n\nCheck directory for Atomic Data Library.\n"));
}

// Forwards to the free function of the same name; without the leading :: the call would find this
// member instead. PushAtomicModelsToMaterials below does the same.
void AtomicDataParamsWgtImpl::LaunchQuenrik(const QString& filePath)
{
    ::LaunchQuenrik(mainWindow_, filePath);
}

// Stops before the workspace is touched if the shown element is refused. Otherwise the order
// matters: the list is copied back, its owner is set on the new contents, and only then are the
// materials updated, since that step works on the workspace and not on elements_.
int AtomicDataParamsWgtImpl::StorePageParams(bool)
{
    if (const int errors = CommitCurrentElement(); errors > 0)
        return errors;
    WorkspaceRunParams& params = mainWindow_.Workspace().current();
    CopyListItems(params.atomicData.elements, elements_);
    params.atomicData.SetOwner(&params);
    PushAtomicModelsToMaterials();
    return 0;
}

void AtomicDataParamsWgtImpl::PushAtomicModelsToMaterials()
{
    ::PushAtomicModelsToMaterials(mainWindow_.Workspace().current());
}

void AtomicDataParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::AtomicData);
}

void AtomicDataParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::AtomicData);
}

void AtomicDataParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::AtomicData);
}
