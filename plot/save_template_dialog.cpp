/*
 * Asks for the name, folder and groups of settings of a template, and keeps the answers for the
 * caller to read; it writes no file itself. The base form builds the controls and sends their
 * signals to virtual slots, and DlgSaveTemplate fills in the behaviour. The save-as choice decides
 * which name and folder fields can be edited, and the radio buttons tick the option tree or open
 * it for editing. The tree is the one source of the saved ids, even while hidden. Accepting checks
 * the names first, then collects the ticked ids, and closes only if both succeed. For a dialog
 * that is used again, Refresh has to run before each showing.
 */
#include "plot/save_dialogs.h"

#include "plot/blocking_calls.h"
#include "plot/graph_widget.h"
#include "plot/plot_message.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// Item ids from 2000 up are data-specific settings.
constexpr int kFirstDataSpecificId = 2000;

// One checkable row of the option tree. Entries of a group must stand next to each other in the
// table, because a change of the group name starts a new top-level row.
struct SaveOption {
    const char* group;
    const char* text;
    int id;
};

// The option tree, in tree order; a group starts where its name changes.
constexpr SaveOption kSaveOptions[] = {
    {"Graph", "Origin position", 1000},
    {"Graph", "Axes lengths", 1001},
    {"Graph", "Title font and position", 1002},
    {"Graph", "Title text", 2000},
    {"Graph", "Legend font and position", 1003},
    {"Graph", "Legend text", 2001},
    {"Axes", "Type (log/linear)", 1100},
    {"Axes", "Position and visibility", 1101},
    {"Axes", "Range", 2100},
    {"Axes", "Title font and position", 1102},
    {"Axes", "Title text", 2101},
    {"Ticks", "Visibility", 1202},
    {"Ticks", "Orientation (in/out/both)", 1200},
    {"Ticks", "Number of minor ticks per major (for linear axis)", 1201},
    {"Ticks", "Major tick spacing", 2200},
    {"Tick Labels", "Visibility", 1302},
    {"Tick Labels", "Label style (decimal/scientific, number of decimal places etc.)", 1300},
    {"Tick Labels", "Label font", 1301},
    {"Line/Contour plots", "Line/Contour settings", 1400},
};

}  // namespace

// Constructing the item also adds it to the parent row, which then owns it. The check state has to
// be set even though it is off: a tree item without one shows no check box.
SaveOptionCheckListItem::SaveOptionCheckListItem(QTreeWidgetItem* parent, const QString& text, int id)
    : QTreeWidgetItem(parent, {text}), id_(id)
{
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    setCheckState(0, Qt::Unchecked);
}

// Builds the controls first, then sets their texts and size, and connects the signals last.
// DlgSaveTemplate's constructor relies on all of this being done when it starts.
DlgSaveTemplateBase::DlgSaveTemplateBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgSaveTemplateBase"));
    setModal(modal);
    setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("DlgSaveTemplateBaseLayout"));
    outer->setContentsMargins(11, 11, 11, 11);
    outer->setSpacing(6);

    m_saveOptionsGroupBox = new QGroupBox(this);
    m_saveOptionsGroupBox->setObjectName(QStringLiteral("m_saveOptionsGroupBox"));
    auto* inner = new QVBoxLayout(m_saveOptionsGroupBox);
    inner->setContentsMargins(11, 11, 11, 11);
    inner->setSpacing(6);
    inner->setAlignment(Qt::AlignTop);

    auto* names = new QGridLayout;
    names->setObjectName(QStringLiteral("layout6"));
    textLabel1 = new QLabel(m_saveOptionsGroupBox);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    m_fileNameLineEdit = new QLineEdit(m_saveOptionsGroupBox);
    m_fileNameLineEdit->setObjectName(QStringLiteral("m_fileNameLineEdit"));
    textLabel1_2 = new QLabel(m_saveOptionsGroupBox);
    textLabel1_2->setObjectName(QStringLiteral("textLabel1_2"));
    m_saveDirectoryLineEdit = new QLineEdit(m_saveOptionsGroupBox);
    m_saveDirectoryLineEdit->setObjectName(QStringLiteral("m_saveDirectoryLineEdit"));
    names->addWidget(textLabel1, 0, 0);
    names->addWidget(m_fileNameLineEdit, 0, 1);
    names->addWidget(textLabel1_2, 1, 0);
    names->addWidget(m_saveDirectoryLineEdit, 1, 1);
    inner->addLayout(names);

    auto* saveAs = new QHBoxLayout;
    saveAs->setObjectName(QStringLiteral("layout3"));
    textLabel2 = new QLabel(m_saveOptionsGroupBox);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    m_saveAsCombo = new QComboBox(m_saveOptionsGroupBox);
    m_saveAsCombo->setObjectName(QStringLiteral("m_saveAsCombo"));
    m_chooseDirBtn = new QPushButton(m_saveOptionsGroupBox);
    m_chooseDirBtn->setObjectName(QStringLiteral("m_chooseDirBtn"));
    // The buttons in the bottom row take over the Enter key when they have the focus; this one
    // does not, so Enter still goes to Save.
    m_chooseDirBtn->setAutoDefault(false);
    saveAs->addWidget(textLabel2);
    saveAs->addWidget(m_saveAsCombo);
    saveAs->addWidget(m_chooseDirBtn);
    saveAs->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inner->addLayout(saveAs);

    auto* choices = new QHBoxLayout;
    choices->setObjectName(QStringLiteral("layout4"));
    m_saveOptionsBtnGroupBox = new QGroupBox(m_saveOptionsGroupBox);
    m_saveOptionsBtnGroupBox->setObjectName(QStringLiteral("m_saveOptionsBtnGroup"));
    auto* radios = new QVBoxLayout(m_saveOptionsBtnGroupBox);
    radios->setContentsMargins(11, 11, 11, 11);
    radios->setSpacing(6);
    radios->setAlignment(Qt::AlignTop);
    // The group box only frames the radio buttons, while this object gives them ids and reports
    // clicks. Both carry the same object name, so a lookup by name must also give the type.
    m_saveOptionsBtnGroup = new QButtonGroup(this);
    m_saveOptionsBtnGroup->setObjectName(QStringLiteral("m_saveOptionsBtnGroup"));
    m_allSettingsRadio = new QRadioButton(m_saveOptionsBtnGroupBox);
    m_allSettingsRadio->setObjectName(QStringLiteral("m_allSettingsRadio"));
    m_allNonDataSettingsRadio = new QRadioButton(m_saveOptionsBtnGroupBox);
    m_allNonDataSettingsRadio->setObjectName(QStringLiteral("m_allNonDataSettingsRadio"));
    m_customRadio = new QRadioButton(m_saveOptionsBtnGroupBox);
    m_customRadio->setObjectName(QStringLiteral("m_customRadio"));
    // These ids are what OnSettingsBtnsClicked receives and tests: 0 ticks everything, 1 leaves
    // out the data-specific settings and 2 lets the user choose. Renumbering them here means
    // changing that slot as well.
    m_saveOptionsBtnGroup->addButton(m_allSettingsRadio, 0);
    m_saveOptionsBtnGroup->addButton(m_allNonDataSettingsRadio, 1);
    m_saveOptionsBtnGroup->addButton(m_customRadio, 2);
    radios->addWidget(m_allSettingsRadio);
    radios->addWidget(m_allNonDataSettingsRadio);
    radios->addWidget(m_customRadio);
    choices->addWidget(m_saveOptionsBtnGroupBox);
    choices->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inner->addLayout(choices);

    m_saveOptionsListView = new QTreeWidget(m_saveOptionsGroupBox);
    m_saveOptionsListView->setObjectName(QStringLiteral("m_saveOptionsListView"));
    m_saveOptionsListView->setColumnCount(1);
    // Rows are ticked, not selected; the choice lives in the check states alone.
    m_saveOptionsListView->setSelectionMode(QAbstractItemView::NoSelection);
    inner->addWidget(m_saveOptionsListView);
    outer->addWidget(m_saveOptionsGroupBox);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout5"));
    m_helpButton = new QPushButton(this);
    m_helpButton->setObjectName(QStringLiteral("m_helpButton"));
    m_helpButton->setAutoDefault(true);
    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("m_saveButton"));
    m_saveButton->setAutoDefault(true);
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("m_cancelButton"));
    m_cancelButton->setAutoDefault(true);
    buttons->addWidget(m_helpButton);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    outer->addLayout(buttons);

    // This runs after the last control is created, because it sets text on nearly all of them, and
    // before the resize, which takes the minimum size from those texts. Called from a constructor,
    // it uses this class's version.
    languageChange();
    resize(QSize(459, 667).expandedTo(minimumSizeHint()));

    // Save goes through the virtual accept, so the checks in DlgSaveTemplate run before the dialog
    // can close. Cancel goes straight to reject and skips them.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // This signal and the combo's activated signal are sent for the user's actions, not when code
    // sets the button or the index. Code that changes a choice must therefore call the matching
    // slot itself.
    connect(m_saveOptionsBtnGroup, &QButtonGroup::idClicked, this, [this](int id) { OnSettingsBtnsClicked(id); });
    connect(m_saveAsCombo, &QComboBox::activated, this, [this](int index) { OnSaveAsComboActivated(index); });
    connect(m_chooseDirBtn, &QPushButton::clicked, this, [this] { OnChooseDirBtnClicked(); });
    connect(m_helpButton, &QPushButton::clicked, this, [this] { OnHelpButton(); });
}

void DlgSaveTemplateBase::languageChange()
{
    setWindowTitle(tr("Save Template Options"));
    m_saveOptionsGroupBox->setTitle(tr("Save options:"));
    textLabel1->setText(tr("File name:"));
    textLabel1_2->setText(tr("Directory:"));
    textLabel2->setText(tr("Save as:"));
    // Clearing first keeps a repeated call from doubling the entries. DlgSaveTemplate adds its own
    // first row to the combo and rebuilds the tree, so it has to do both after this has run.
    m_saveAsCombo->clear();
    m_saveAsCombo->addItems({tr("Veltar Global Template"), tr("Other...")});
    m_chooseDirBtn->setText(tr("Choose Directory..."));
    m_allSettingsRadio->setText(tr("All settings"));
    m_allNonDataSettingsRadio->setText(tr("All except data specific settings"));
    m_customRadio->setText(tr("Custom"));
    m_saveOptionsListView->setHeaderLabels({tr("Checked Items will be saved")});
    m_saveOptionsListView->clear();
    QTreeWidgetItem* group = nullptr;
    for (const SaveOption& option : kSaveOptions) {
        if (group == nullptr || group->text(0) != QLatin1String(option.group)) {
            group = new QTreeWidgetItem(m_saveOptionsListView, {tr(option.group)});
        }
        // These are plain rows without check boxes or ids; DlgSaveTemplate replaces them with
        // SaveOptionCheckListItem rows.
        new QTreeWidgetItem(group, {tr(option.text)});
    }
    m_helpButton->setText(tr("&Help"));
    m_helpButton->setShortcut(QKeySequence(QStringLiteral("F1")));
    m_saveButton->setText(tr("Save"));
    m_cancelButton->setText(tr("&Cancel"));
}

void DlgSaveTemplateBase::OnSettingsBtnsClicked(int)
{
    qWarning("DlgSaveTemplateBase::OnSettingsBtnsClicked(int): Not implemented yet");
}

void DlgSaveTemplateBase::OnSaveAsComboActivated(int)
{
    qWarning("DlgSaveTemplateBase::OnSaveAsComboActivated(int): Not implemented yet");
}

void DlgSaveTemplateBase::OnChooseDirBtnClicked()
{
    qWarning("DlgSaveTemplateBase::OnChooseDirBtnClicked(): Not implemented yet");
}

void DlgSaveTemplateBase::OnHelpButton()
{
    qWarning("DlgSaveTemplateBase::OnHelpButton(): Not implemented yet");
}

// The order matters: the label and base folder are needed for the directory field, and the tree
// must hold its checkable rows before the first settings choice ticks them.
DlgSaveTemplate::DlgSaveTemplate(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgSaveTemplateBase(graph, name, modal, flags), graph_(graph)
{
    const QString applicationName = VGLGraphWidget::GetApplicationName();
    applicationLabel_ = applicationName.isEmpty() ? QStringLiteral("Application") : applicationName;
    const QString applicationDir = VGLGraphWidget::GetApplicationDir();
    if (applicationDir.isEmpty()) {
        baseFolder_ = QStringLiteral("./");
    } else {
        baseFolder_ = QDir::toNativeSeparators(applicationDir);
        // The base folder has to end in a separator because the template folder name is appended
        // to it directly. With "/opt/app" and the name "Plot", the result is
        // "/opt/app/Plot_Templates"; with neither known, it is "./Application_Templates".
        if (!baseFolder_.endsWith(QDir::separator())) {
            baseFolder_ += QDir::separator();
        }
    }
    // Inserting at the front moves the form's two entries to rows 1 and 2, which makes the rows
    // match the SaveAs values. The entry that was current moves along to row 1, so the index is
    // set back to 0 afterwards.
    m_saveAsCombo->insertItem(0, applicationLabel_ + QStringLiteral(" Template"));
    m_saveAsCombo->setCurrentIndex(0);
    // Setting the index in code does not send the activated signal, so the slot is called directly
    // to fill in the folder and lock the fields.
    OnSaveAsComboActivated(0);
    m_saveOptionsListView->setSortingEnabled(false);
    BuildOptionTree();
    m_allSettingsRadio->setChecked(true);
    // Checking the radio button in code does not report a click either; this call ticks every
    // option and hides the tree.
    OnSettingsBtnsClicked(0);
}

QString DlgSaveTemplate::GetApplicationTemplateFolder() const
{
    return baseFolder_ + applicationLabel_ + QStringLiteral("_Templates");
}

void DlgSaveTemplate::BuildOptionTree()
{
    m_saveOptionsListView->clear();
    QTreeWidgetItem* group = nullptr;
    for (const SaveOption& option : kSaveOptions) {
        // The row shows the table's group text unchanged, so this comparison recognises the
        // current group: the six "Graph" entries share one row, and "Axes" starts the next.
        if (group == nullptr || group->text(0) != QLatin1String(option.group)) {
            group = new QTreeWidgetItem(m_saveOptionsListView, {QString::fromLatin1(option.group)});
            // Group rows are enabled only, with no check box of their own, so ticking works on
            // single options.
            group->setFlags(Qt::ItemIsEnabled);
            group->setExpanded(true);
        }
        new SaveOptionCheckListItem(group, QString::fromLatin1(option.text), option.id);
    }
}

QList<SaveOptionCheckListItem*> DlgSaveTemplate::OptionItems() const
{
    QList<SaveOptionCheckListItem*> items;
    for (QTreeWidgetItemIterator it(m_saveOptionsListView); *it != nullptr; ++it) {
        // The cast separates the options from the group rows, which are plain tree items. The
        // returned pointers still belong to the tree and are valid only until it is cleared.
        auto* option = dynamic_cast<SaveOptionCheckListItem*>(*it);
        if (option != nullptr && option->flags().testFlag(Qt::ItemIsEnabled)) {
            items.append(option);
        }
    }
    return items;
}

void DlgSaveTemplate::Refresh()
{
    // The name is cleared before the save-as choice is applied, because the global choice writes
    // its fixed name into the same field. In the other order that name would be wiped.
    m_fileNameLineEdit->clear();
    OnSaveAsComboActivated(m_saveAsCombo->currentIndex());
    // With the custom choice this only shows the tree, so the user's earlier ticks survive a
    // refresh.
    OnSettingsBtnsClicked(m_saveOptionsBtnGroup->checkedId());
}

void DlgSaveTemplate::OnSaveAsComboActivated(int index)
{
    // Only the other-folder choice lets the user edit or browse for the directory. It sets no
    // text, so the directory shown before stays as a starting point.
    const bool other = index == OtherFolder;
    m_saveDirectoryLineEdit->setEnabled(other);
    m_saveDirectoryLineEdit->setReadOnly(!other);
    m_chooseDirBtn->setEnabled(other);
    if (index == ApplicationTemplate) {
        m_saveDirectoryLineEdit->setText(GetApplicationTemplateFolder());
    } else if (index == GlobalTemplate) {
        m_saveDirectoryLineEdit->setText(QDir::homePath());
        // The global template has a fixed name, and the field is made read-only below. After a
        // switch to another choice the text remains but can be edited again.
        m_fileNameLineEdit->setText(QStringLiteral("VGTemplate"));
    }
    m_fileNameLineEdit->setReadOnly(index == GlobalTemplate);
}

void DlgSaveTemplate::OnSettingsBtnsClicked(int id)
{
    // The custom choice changes no ticks, so the user starts from the state the previous choice
    // left.
    if (id == 2) {
        m_saveOptionsListView->show();
        return;
    }
    m_saveOptionsListView->hide();
    for (SaveOptionCheckListItem* option : OptionItems()) {
        // Choice 0 ticks everything. Choice 1 ticks only ids below the limit: 1003 is ticked and
        // 2001 is cleared. Ticks made by hand under the custom choice are overwritten in both
        // cases.
        option->SetOn(option->GetId() < kFirstDataSpecificId || id == 0);
    }
}

void DlgSaveTemplate::OnChooseDirBtnClicked()
{
    QFileDialog chooser(this, QStringLiteral("Choose Template Directory"), baseFolder_);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    // An empty result leaves the directory field as it was.
    const QString directory = RunPlotFileDialog(chooser);
    if (!directory.isEmpty()) {
        m_saveDirectoryLineEdit->setText(directory);
    }
}

void DlgSaveTemplate::OnHelpButton()
{
    if (!helpPage_.isEmpty() && graph_ != nullptr) {
        graph_->ShowHelp(helpPage_);
    }
}

// Copies the fields into fileName_ and directory_ and reports the first problem, moving the focus
// to the field concerned. The members are changed even when it fails, so they count as the answer
// only after the dialog has been accepted.
bool DlgSaveTemplate::ValidateNames()
{
    fileName_ = m_fileNameLineEdit->text();
    // Without a name the template would be written beside its folder.
    if (saveAs_ != GlobalTemplate && fileName_.isEmpty()) {
        ShowPlotMessage(QStringLiteral("The template file name has not been entered."), this);
        m_fileNameLineEdit->setFocus();
        return false;
    }
    // Any folder typed with the name is dropped, so "sub/my.tpl" becomes "my.tpl" and the
    // directory field alone decides the place.
    fileName_ = QFileInfo(fileName_).fileName();
    directory_ = m_saveDirectoryLineEdit->text();
    // The other two choices use a folder set by the dialog, so whether it exists is not checked
    // here.
    if (saveAs_ != OtherFolder) {
        return true;
    }
    QString problem;
    // Emptiness has to be tested first: a QDir made from an empty path stands for the current
    // directory, which would pass the existence test.
    if (directory_.isEmpty()) {
        problem = QStringLiteral("The template directory has not been entered.");
    } else if (!QDir(directory_).exists()) {
        problem = QStringLiteral("The requested directory does not exist.");
    }
    if (problem.isEmpty()) {
        return true;
    }
    ShowPlotMessage(problem, this);
    m_saveDirectoryLineEdit->setFocus();
    return false;
}

bool DlgSaveTemplate::CollectOptions()
{
    // The list is emptied first because an earlier attempt may have filled it. The ids are then
    // added in tree order, not in numeric order.
    optionIds_.clear();
    for (SaveOptionCheckListItem* option : OptionItems()) {
        if (option->IsOn()) {
            optionIds_.append(option->GetId());
        }
    }
    // This happens under the custom choice, when every box is cleared; the other two choices
    // always tick some options.
    if (optionIds_.isEmpty()) {
        ShowPlotMessage(QStringLiteral("No items selected to save."), this);
        return false;
    }
    return true;
}

void DlgSaveTemplate::accept()
{
    // The choice must be stored before ValidateNames, which reads it to decide which checks apply.
    // A failed name check skips the options, so the user sees one message at a time and the dialog
    // stays open.
    saveAs_ = m_saveAsCombo->currentIndex();
    if (ValidateNames() && CollectOptions()) {
        QDialog::accept();
    }
}
