/*
 * Builds a two-tab form of directory choices with a button row, and leaves what a click does to
 * virtual slots that a derived class overrides. The constructor fixes the order: the tab widget
 * first, then the pages parented to it, then the button row, then the texts, then the connections.
 * The last two steps use the member pointers that the builders fill, so they cannot move up.
 * Widgets are created without visible text, which languageChange supplies in one place.
 */
#include "app/preferences_dialog.h"

#include "app/form_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The slots pass their own name here, so a click that reaches a slot without an override shows up
// in the log and changes nothing in the form.
void ReportNotImplemented(const char* slot)
{
    qWarning("PreferencesDialog::%s(): Not implemented yet", slot);
}

// The widgets of one directory choice: a "Default" row and an "Other" row
// with its line edit and Browse button, in a group of exclusive radios.
struct DirectoryChoice {
    // The references bind to the dialog's own member pointers, so the builder fills those members
    // directly. The struct is initialised by position: a field added or moved here needs the same
    // change in the four brace lists of the page builders.
    QGroupBox*& group;
    const char* groupName;
    QRadioButton*& defaultRadio;
    const char* defaultRadioName;
    // A pointer to the member pointer, because a reference could not say "none". The
    // data-directory choices pass an address, the workspace and run choices pass nullptr.
    QLineEdit** defaultEdit;  // none: the default radio spans both columns
    const char* defaultEditName;
    QRadioButton*& otherRadio;
    const char* otherRadioName;
    QLineEdit*& otherEdit;
    const char* otherEditName;
    QPushButton*& browseButton;
    const char* browseButtonName;
};

// Creates the widgets of one choice, stores them through the references and lays them out in a
// grid: row 0 for the default, row 1 for the other directory with Browse in column 2. The box is
// returned only so that the caller can add it to its layout in the same expression.
QGroupBox* BuildDirectoryChoice(QWidget* parent, const DirectoryChoice& choice)
{
    choice.group = Named(new QGroupBox(parent), choice.groupName);
    auto* grid = new QGridLayout(choice.group);
    grid->setSpacing(6);
    choice.defaultRadio = Named(new QRadioButton(choice.group), choice.defaultRadioName);
    // A start state until the settings are shown. setChecked does not emit clicked, so this would
    // call no slot even if the connections already existed.
    choice.defaultRadio->setChecked(true);
    if (choice.defaultEdit != nullptr) {
        grid->addWidget(choice.defaultRadio, 0, 0);
        *choice.defaultEdit = Named(new QLineEdit(choice.group), choice.defaultEditName);
        (*choice.defaultEdit)->setEnabled(false);  // it only shows the default
        grid->addWidget(*choice.defaultEdit, 0, 1);
    } else {
        // One row high and two columns wide, so a long label such as "Use last accessed directory"
        // can run on over the column of the line edit below it.
        grid->addWidget(choice.defaultRadio, 0, 0, 1, 2);
    }
    // Both radios have the group box as their parent, and Qt makes radio buttons with the same
    // parent exclusive. Giving one of them another parent would let both be checked, or neither.
    choice.otherRadio = Named(new QRadioButton(choice.group), choice.otherRadioName);
    choice.otherEdit = Named(new QLineEdit(choice.group), choice.otherEditName);
    choice.browseButton = Named(new QPushButton(choice.group), choice.browseButtonName);
    grid->addWidget(choice.otherRadio, 1, 0);
    grid->addWidget(choice.otherEdit, 1, 1);
    grid->addWidget(choice.browseButton, 1, 2);
    return choice.group;
}

// A tab page holding one group box of directory choices; the box's layout.
QVBoxLayout* BuildDirectoriesPage(QTabWidget* tabs, QWidget*& page, const char* pageName, QGroupBox*& box,
                                  const char* boxName)
{
    // Assigned through the reference parameter, so the dialog's page member is set when this
    // returns; languageChange later finds the tab by it.
    page = Named(new QWidget(tabs), pageName);
    auto* pageLayout = new QVBoxLayout(page);
    box = Named(new QGroupBox(page), boxName);
    pageLayout->addWidget(box);
    // The stretch takes up the spare height, so the group box stays at the top of the page instead
    // of growing with the dialog.
    pageLayout->addStretch();
    // Constructed with the box as parent, the layout is installed on the box and owned by it; the
    // caller only adds to it.
    return new QVBoxLayout(box);
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // An empty name falls back to the class name, while a given one, such as "pref dlg" from the
    // derived class, is used as it is.
    setObjectName(name.isEmpty() ? QStringLiteral("PreferencesDialog") : name);
    setModal(modal);
    setSizeGripEnabled(true);
    setMinimumSize(579, 363);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);

    m_tabWidget = Named(new QTabWidget(this), "m_tabWidget");
    // The page builders use m_tabWidget as the parent, so it has to exist by now. The empty labels
    // are filled in by languageChange.
    m_tabWidget->addTab(BuildAtomicDataPage(), QString());
    m_tabWidget->addTab(BuildUserDirectoriesPage(), QString());
    layout->addWidget(m_tabWidget, 0, 0);
    // The row comes back without a parent, and addLayout makes it part of this layout, which then
    // owns it.
    layout->addLayout(BuildButtonRow(), 1, 0);

    // Called from the constructor, this runs the version of this class even when a derived class
    // overrides it. It dereferences the widgets of both pages and the button row, so it must
    // follow their creation.
    languageChange();
    ConnectSlots();
}

QWidget* PreferencesDialog::BuildAtomicDataPage()
{
    // This call sets m_defDirsGroupBox, which the two choices below take as their parent, so it
    // has to come first.
    QVBoxLayout* choices =
        BuildDirectoriesPage(m_tabWidget, AtomicDataPage, "AtomicDataPage", m_defDirsGroupBox, "m_defDirsGroupBox");
    choices->addWidget(BuildDirectoryChoice(
        m_defDirsGroupBox,
        {buttonGroup1, "buttonGroup1", m_atomicDefaultRadio, "m_atomicDefaultRadio", &m_atomicDefaultDirEdit,
         "m_atomicDefaultDirEdit", m_atomicOtherRadio, "m_atomicOtherRadio", m_atomicOtherDirEdit,
         "m_atomicOtherDirEdit", m_atomicBrowseButton, "m_atomicBrowseButton"}));
    // The kolm members belong to the opacity-table choice, whose box is m_tabOpacitiesGroupBox.
    choices->addWidget(BuildDirectoryChoice(
        m_defDirsGroupBox,
        {m_tabOpacitiesGroupBox, "m_tabOpacitiesGroupBox", m_kolmDefaultRadio, "m_kolmDefaultRadio",
         &m_kolmDefaultDirEdit, "m_kolmDefaultDirEdit", m_kolmOtherRadio, "m_kolmOtherRadio", m_kolmOtherDirEdit,
         "m_kolmOtherDirEdit", m_kolmBrowseButton, "m_kolmBrowseButton"}));
    return AtomicDataPage;
}

QWidget* PreferencesDialog::BuildUserDirectoriesPage()
{
    QVBoxLayout* choices =
        BuildDirectoriesPage(m_tabWidget, UserDirectoriesPage, "UserDirectoriesPage", groupBox3, "groupBox3");
    // With nullptr for the default line edit, the empty name after it is never read. The same
    // holds for the run choice below.
    choices->addWidget(BuildDirectoryChoice(
        groupBox3, {buttonGroup5, "buttonGroup5", m_workspaceDefaultRadio, "m_workspaceDefaultRadio", nullptr, "",
                    m_workspaceOtherRadio, "m_workspaceOtherRadio", m_otherWorkspaceDirEdit,
                    "m_otherWorkspaceDirEdit", m_workspaceBrowseButton, "m_workspaceBrowseButton"}));
    choices->addWidget(BuildDirectoryChoice(
        groupBox3, {buttonGroup5_2, "buttonGroup5_2", m_runDefaultRadio, "m_runDefaultRadio", nullptr, "",
                    m_runOtherRadio, "m_runOtherRadio", m_otherRunDirEdit, "m_otherRunDirEdit", m_runBrowseButton,
                    "m_runBrowseButton"}));
    return UserDirectoriesPage;
}

QLayout* PreferencesDialog::BuildButtonRow()
{
    auto* row = new QHBoxLayout;
    m_helpButton = Named(new QPushButton(this), "m_helpButton");
    buttonOk = Named(new QPushButton(this), "buttonOk");
    buttonCancel = Named(new QPushButton(this), "buttonCancel");
    // An auto-default button becomes the one that Enter presses while it has the focus. When the
    // focus is on some other kind of widget, Enter goes to OK, the default set below.
    for (QPushButton* button : {m_helpButton, buttonOk, buttonCancel})
        button->setAutoDefault(true);
    buttonOk->setDefault(true);
    row->addWidget(m_helpButton);
    // The stretch keeps Help at the left edge and pushes OK and Cancel to the right.
    row->addStretch();
    row->addWidget(buttonOk);
    row->addWidget(buttonCancel);
    return row;
}

// Pairs each button with its slot in a table and connects them in one loop. A new button needs a
// row here, and it must have been created before the constructor gets to this call.
void PreferencesDialog::ConnectSlots()
{
    const struct {
        // The common base of push buttons and radio buttons, which lets one table serve both.
        QAbstractButton* button;
        // The slots are virtual, and a call through a member pointer is dispatched at run time.
        // Connecting here, before the derived part of the object exists, therefore still reaches
        // the derived overrides later.
        void (PreferencesDialog::*slot)();
    } connections[] = {
        {buttonOk, &PreferencesDialog::OnOK},
        {buttonCancel, &PreferencesDialog::OnCancel},
        {m_helpButton, &PreferencesDialog::OnHelpButton},
        {m_atomicBrowseButton, &PreferencesDialog::OnAtomicDataDirBrowseButton},
        {m_kolmBrowseButton, &PreferencesDialog::OnKolmDataDirBrowseButton},
        {m_atomicDefaultRadio, &PreferencesDialog::OnDefaultAtomicRadio},
        {m_atomicOtherRadio, &PreferencesDialog::OnOtherAtomicRadio},
        {m_kolmDefaultRadio, &PreferencesDialog::OnDefaultRuroredizRadio},
        {m_kolmOtherRadio, &PreferencesDialog::OnOtherRuroredizRadio},
        {m_workspaceDefaultRadio, &PreferencesDialog::OnDefaultWorkspaceRadio},
        {m_workspaceOtherRadio, &PreferencesDialog::OnOtherWorkspaceRadio},
        {m_runDefaultRadio, &PreferencesDialog::OnDefaultRunRadio},
        {m_runOtherRadio, &PreferencesDialog::OnOtherRunRadio},
        {m_workspaceBrowseButton, &PreferencesDialog::OnWorkspaceBrowseButton},
        {m_runBrowseButton, &PreferencesDialog::OnRunBrowseButton},
    };
    // clicked, unlike toggled, is not emitted by setChecked. The code can thus select a radio
    // without running its slot, while a user's click on a radio that is already checked still runs
    // it.
    for (const auto& connection : connections)
        connect(connection.button, &QAbstractButton::clicked, this, connection.slot);
}

// Sets the texts by replacing them, so it can run again at any time after construction.
void PreferencesDialog::languageChange()
{
    setWindowTitle(tr("Preferences"));
    // The tab is looked up by its page, so the order in which the pages were added does not
    // matter.
    m_tabWidget->setTabText(m_tabWidget->indexOf(AtomicDataPage), tr("Atomic Data"));
    m_tabWidget->setTabText(m_tabWidget->indexOf(UserDirectoriesPage), tr("User Directories"));
    m_defDirsGroupBox->setTitle(tr("Default Directories"));
    buttonGroup1->setTitle(tr("Atomic Data Library (ZOZEVU):"));
    m_tabOpacitiesGroupBox->setTitle(tr("Tabular Opacity Library (RUROREDIZ):"));
    for (QRadioButton* radio : {m_atomicDefaultRadio, m_kolmDefaultRadio})
        radio->setText(tr("Default:"));
    for (QRadioButton* radio : {m_atomicOtherRadio, m_kolmOtherRadio})
        radio->setText(tr("Other:"));
    groupBox3->setTitle(tr("Default Directories"));
    buttonGroup5->setTitle(tr("Workspace Directory"));
    // This choice has no line edit to show a default path, so the label itself says what the
    // default is.
    m_workspaceDefaultRadio->setText(tr("Use last accessed directory"));
    buttonGroup5_2->setTitle(tr("Run Directory"));
    m_runDefaultRadio->setText(tr("Same as workspace directory"));
    for (QRadioButton* radio : {m_workspaceOtherRadio, m_runOtherRadio})
        radio->setText(tr("Other"));
    for (QPushButton* button : {m_atomicBrowseButton, m_kolmBrowseButton, m_workspaceBrowseButton, m_runBrowseButton})
        button->setText(tr("Browse..."));
    m_helpButton->setText(tr("Help"));
    // The ampersand makes the next letter the shortcut, here Alt+O.
    buttonOk->setText(tr("&OK"));
    buttonCancel->setText(tr("&Cancel"));
}

// Neither this version nor that of OnCancel calls accept or reject, so closing the dialog from
// these buttons is up to the overrides.
void PreferencesDialog::OnOK()
{
    ReportNotImplemented("OnOK");
}

void PreferencesDialog::OnCancel()
{
    ReportNotImplemented("OnCancel");
}

void PreferencesDialog::OnHelpButton()
{
    ReportNotImplemented("OnHelpButton");
}

void PreferencesDialog::OnAtomicDataDirBrowseButton()
{
    ReportNotImplemented("OnAtomicDataDirBrowseButton");
}

void PreferencesDialog::OnKolmDataDirBrowseButton()
{
    ReportNotImplemented("OnKolmDataDirBrowseButton");
}

// By the time clicked arrives, Qt has already checked this radio and unchecked its sibling. This
// holds for the other radio slots too.
void PreferencesDialog::OnDefaultAtomicRadio()
{
    ReportNotImplemented("OnDefaultAtomicRadio");
}

void PreferencesDialog::OnOtherAtomicRadio()
{
    ReportNotImplemented("OnOtherAtomicRadio");
}

// Reached from m_kolmDefaultRadio: the slots of the opacity-table choice and its widgets carry
// different names.
void PreferencesDialog::OnDefaultRuroredizRadio()
{
    ReportNotImplemented("OnDefaultRuroredizRadio");
}

void PreferencesDialog::OnOtherRuroredizRadio()
{
    ReportNotImplemented("OnOtherRuroredizRadio");
}

void PreferencesDialog::OnDefaultWorkspaceRadio()
{
    ReportNotImplemented("OnDefaultWorkspaceRadio");
}

void PreferencesDialog::OnOtherWorkspaceRadio()
{
    ReportNotImplemented("OnOtherWorkspaceRadio");
}

void PreferencesDialog::OnDefaultRunRadio()
{
    ReportNotImplemented("OnDefaultRunRadio");
}

void PreferencesDialog::OnOtherRunRadio()
{
    ReportNotImplemented("OnOtherRunRadio");
}

void PreferencesDialog::OnWorkspaceBrowseButton()
{
    ReportNotImplemented("OnWorkspaceBrowseButton");
}

void PreferencesDialog::OnRunBrowseButton()
{
    ReportNotImplemented("OnRunBrowseButton");
}
