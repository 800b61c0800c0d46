/*
 * Keeps the directory settings and moves them between the preferences file, the dialog's widgets
 * and the workspace's run parameters. ReadPreferencesFile goes from file to settings to workspace;
 * OnOK goes from widgets to settings, then to workspace and file. The radio and Browse slots touch
 * widgets only, so a cancelled dialog leaves the settings alone. No method here calls
 * UpdateDialogFromSettings, so whoever shows the dialog has to call it first to have the widgets
 * match the settings.
 */
#include "app/preferences_dialog_impl.h"

#include "app/data_directory_notices.h"
#include "app/file_menu.h"
#include "app/main_window.h"
#include "app/message_helpers.h"
#include "app/user_dialogs.h"
#include "plot/blocking_calls.h"
#include "setup/opacity_dir_listener.h"
#include "setup/setup_page.h"
#include "workspace/data_library_paths.h"
#include "files/file_replacement.h"
#include "workspace/system_reason.h"
#include "workspace/workspace_data.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

namespace {

// Also false when there is no home directory, so the constructor then lists the default
// directories just as it does before the first file is written.
bool PreferencesFileExists()
{
    const QString path = PreferencesFilePath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

// False for an empty text and for a plain file, true for a link to a directory. A relative path is
// taken from the program's current directory.
bool NamesDirectory(const QString& path)
{
    return QFileInfo(path).isDir();
}

// Selects `radio` and gives its group's "Other" line edit and Browse button
// the state that goes with it.
void SelectChoice(QRadioButton* radio, bool other, QLineEdit* otherEdit, QPushButton* browseButton)
{
    // Unchecks the sibling radio as well, since the two are exclusive. No clicked signal follows,
    // so the radio slots can call this function without being called again.
    radio->setChecked(true);
    otherEdit->setEnabled(other);
    browseButton->setEnabled(other);
}

}  // namespace

// The main window is both the Qt parent and the reference that later methods use. The settings
// hold the defaults of PreferenceSettings until ReadPreferencesFile runs.
PreferencesDialogImpl::PreferencesDialogImpl(TSMainWindow& mainWindow)
    : PreferencesDialog(&mainWindow, QStringLiteral("pref dlg"), true), mainWindow_(mainWindow)
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
    CheckEnvironmentVariables();
    if (!PreferencesFileExists())
        ShowDefaultDirectories();
}

void PreferencesDialogImpl::CheckEnvironmentVariables()
{
    // An empty text means that there is nothing to report, and no message is shown.
    if (const QString missing = MissingEnvironmentText(mainWindow_.IsBatch()); !missing.isEmpty())
        ShowWarning(missing);
}

void PreferencesDialogImpl::ShowDefaultDirectories()
{
    if (const QString directories = DefaultDirectoriesText(mainWindow_.IsBatch()); !directories.isEmpty())
        ShowInformation(directories, true);
}

int PreferencesDialogImpl::ReadPreferencesFile()
{
    // A file that does not exist is no failure: the settings stay as they are and are still
    // applied below.
    if (PreferencesFileExists()) {
        QFile file(PreferencesFilePath());
        // A file that cannot be opened ends like one of unknown format: 1, with nothing taken or
        // applied.
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        QTextStream in(&file);
        // A format number of 0 or less also gives 0 here, so the unchanged settings go on to be
        // applied.
        if (ReadPreferencesText(in, settings_, mainWindow_.FileMenu().RecentWorkspaces()) != 0)
            return 1;
    }
    ApplyDataDirectories();
    return 0;
}

// Reports a failure itself and also returns it, so a caller need not warn a second time.
std::error_code PreferencesDialogImpl::WritePreferencesFile()
{
    const QString path = PreferencesFilePath();
    if (path.isEmpty())
        return {};  // no home directory: the settings last as long as the application
    // Written as the program ends, where a flush to the disk would hold the
    // window for as long as the disk has writing to do.
    const QByteArray text = PreferencesFileText(settings_, mainWindow_.FileMenu().RecentWorkspaces()).toUtf8();
    const std::error_code failure = ReplaceFileContent(path, text, DiskFlush::Skipped);
    if (failure)
        ShowWarning(WithSystemReason(QStringLiteral("Unable to write the preferences file ") + path, failure));
    return failure;
}

void PreferencesDialogImpl::ApplyDataDirectories()
{
    // Bound by reference, so the assignments below change the workspace's own current set.
    WorkspaceRunParams& params = mainWindow_.Workspace().current();
    params.atomicData.dataDirLocation = settings_.useUserAtomicDataDir;
    params.atomicData.userDataDir = settings_.userAtomicDataDir;
    // Each result gets its own variable so that both setters run. Joined by || in one expression,
    // a changed location would keep the directory from being set.
    const bool locationChanged = params.materials.SetOpacityDirLocation(settings_.useUserRuroredizDir);
    const bool directoryChanged = params.materials.SetUserOpacityDir(settings_.userRuroredizDir);
    // Only the opacity directory leads to a refresh. The atomic data settings are already stored
    // at this point and take effect without one.
    if (mainWindow_.IsBatch() || !(locationChanged || directoryChanged))
        return;
    // A page that does not exist or is not on screen is left alone, as there is nothing shown to
    // refresh.
    SetupPage* materials = mainWindow_.GetPage(SetupPageId::Materials);
    if (materials == nullptr || !materials->PageWidget()->isVisible())
        return;
    // The listener interface is separate from SetupPage, so it has to be asked for at run time; a
    // page without it is simply not told.
    if (auto* listener = dynamic_cast<OpacityDirListener*>(materials))
        listener->OnOpacityDirChanged();
}

void PreferencesDialogImpl::UpdateDialogFromSettings()
{
    // Without an environment path there is no default to offer, so "Other" is selected even when
    // the flag is 0. With a path set, flag 0 selects "Default" and flag 1 "Other". The stored flag
    // does not change here, only when OK stores the selection.
    const bool atomicOther = GetAtomicDataEnvPath().isEmpty() || settings_.useUserAtomicDataDir != 0;
    SelectChoice(atomicOther ? m_atomicOtherRadio : m_atomicDefaultRadio, atomicOther, m_atomicOtherDirEdit,
                 m_atomicBrowseButton);
    const bool tablesOther = GetOpacityTableEnvPath().isEmpty() || settings_.useUserRuroredizDir != 0;
    SelectChoice(tablesOther ? m_kolmOtherRadio : m_kolmDefaultRadio, tablesOther, m_kolmOtherDirEdit,
                 m_kolmBrowseButton);
    m_atomicDefaultDirEdit->setText(GetAtomicDataEnvPath());
    m_atomicOtherDirEdit->setText(settings_.userAtomicDataDir);
    m_kolmDefaultDirEdit->setText(GetOpacityTableEnvPath());
    m_kolmOtherDirEdit->setText(settings_.userRuroredizDir);

    // The workspace and run flags have the opposite sense: 1 selects the default, and another
    // value, be it 0 or 2, selects "Other".
    const bool workspaceOther = settings_.useDefaultWorkspaceDir != 1;
    SelectChoice(workspaceOther ? m_workspaceOtherRadio : m_workspaceDefaultRadio, workspaceOther,
                 m_otherWorkspaceDirEdit, m_workspaceBrowseButton);
    const bool runOther = settings_.useDefaultRunDir != 1;
    SelectChoice(runOther ? m_runOtherRadio : m_runDefaultRadio, runOther, m_otherRunDirEdit, m_runBrowseButton);
    m_otherWorkspaceDirEdit->setText(settings_.userWorkspaceDir);
    m_otherRunDirEdit->setText(settings_.userRunDir);
}

int PreferencesDialogImpl::OnApply()
{
    // The only step that can refuse comes first. Were it to follow the user directories, a refused
    // entry would leave those already changed.
    if (const int errors = StoreDataDirectorySettings(); errors != 0)
        return errors;
    StoreUserDirectorySettings();
    ApplyDataDirectories();
    // The result does not count: a failed write has already shown its warning, the settings are in
    // force, and the dialog may close.
    WritePreferencesFile();
    return 0;
}

// Both "Other" data directories are checked before any setting changes, so a
// refused entry leaves the settings as they were and the dialog as the user
// left it.
int PreferencesDialogImpl::StoreDataDirectorySettings()
{
    const QString atomicText = m_atomicOtherDirEdit->text();
    const QString tablesText = m_kolmOtherDirEdit->text();
    const bool atomicOther = m_atomicOtherRadio->isChecked();
    const bool tablesOther = m_kolmOtherRadio->isChecked();
    // A text is checked only when its "Other" radio is chosen, so an old or empty path beside
    // "Default" does not block OK. The atomic entry comes first; if both are bad, only that one is
    // reported. For example, "Default" for atomic data and "Other" with an empty text for the
    // tables warns once and returns 1.
    for (const auto& [chosen, text] : {std::pair{atomicOther, atomicText}, std::pair{tablesOther, tablesText}}) {
        if (chosen && !NamesDirectory(text)) {
            ShowWarning(QStringLiteral("Cannot access the path ") + text);
            return 1;
        }
    }
    settings_.userRuroredizDir = tablesText;
    settings_.useUserAtomicDataDir = atomicOther ? 1 : 0;
    // With "Default" chosen, the atomic directory stored earlier is kept and the text in the line
    // edit is not taken.
    if (atomicOther)
        settings_.userAtomicDataDir = atomicText;
    settings_.useUserRuroredizDir = tablesOther ? 1 : 0;
    return 0;
}

// Takes both texts whichever radio is chosen and does not check that they name directories, so it
// cannot fail.
void PreferencesDialogImpl::StoreUserDirectorySettings()
{
    settings_.userWorkspaceDir = m_otherWorkspaceDirEdit->text();
    settings_.userRunDir = m_otherRunDirEdit->text();
    // The flag means "use the default", so a checked "Other" is stored as 0, the reverse of the
    // data-directory flags.
    settings_.useDefaultWorkspaceDir = m_workspaceOtherRadio->isChecked() ? 0 : 1;
    settings_.useDefaultRunDir = m_runOtherRadio->isChecked() ? 0 : 1;
}

void PreferencesDialogImpl::OnOK()
{
    // The settings and their file stay as they were once the program is asked to end.
    if (RejectedOnceAskedToEnd(*this))
        return;
    // On a refused entry the dialog stays open with the user's texts in place, ready to be
    // corrected.
    if (OnApply() == 0)
        accept();
}

// Edited texts stay in the widgets; the next UpdateDialogFromSettings replaces them with the
// stored ones.
void PreferencesDialogImpl::OnCancel()
{
    reject();
}

void PreferencesDialogImpl::OnHelpButton()
{
    mainWindow_.ShowHelpPage(QStringLiteral("additional_topics/set_preferences_data.html"));
}

// The click has already moved the radio. What this call adds is disabling the line edit and Browse
// button, and the settings wait for OK.
void PreferencesDialogImpl::OnDefaultAtomicRadio()
{
    SelectChoice(m_atomicDefaultRadio, false, m_atomicOtherDirEdit, m_atomicBrowseButton);
}

void PreferencesDialogImpl::OnOtherAtomicRadio()
{
    SelectChoice(m_atomicOtherRadio, true, m_atomicOtherDirEdit, m_atomicBrowseButton);
}

void PreferencesDialogImpl::OnDefaultRuroredizRadio()
{
    SelectChoice(m_kolmDefaultRadio, false, m_kolmOtherDirEdit, m_kolmBrowseButton);
}

void PreferencesDialogImpl::OnOtherRuroredizRadio()
{
    SelectChoice(m_kolmOtherRadio, true, m_kolmOtherDirEdit, m_kolmBrowseButton);
}

// The text of the disabled line edit is kept, so switching back to "Other" brings the earlier
// entry back.
void PreferencesDialogImpl::OnDefaultWorkspaceRadio()
{
    SelectChoice(m_workspaceDefaultRadio, false, m_otherWorkspaceDirEdit, m_workspaceBrowseButton);
}

void PreferencesDialogImpl::OnOtherWorkspaceRadio()
{
    SelectChoice(m_workspaceOtherRadio, true, m_otherWorkspaceDirEdit, m_workspaceBrowseButton);
}

void PreferencesDialogImpl::OnDefaultRunRadio()
{
    SelectChoice(m_runDefaultRadio, false, m_otherRunDirEdit, m_runBrowseButton);
}

void PreferencesDialogImpl::OnOtherRunRadio()
{
    SelectChoice(m_runOtherRadio, true, m_otherRunDirEdit, m_runBrowseButton);
}

// The chooser starts in the stored setting, not in the text being edited;
// the setting itself changes only on OK.
void PreferencesDialogImpl::BrowseForDirectory(const QString& startDirectory, const QString& caption,
                                               QLineEdit* target)
{
    const ChooserRequest request{ChooserKind::Directory, caption, startDirectory, QString(),
                                 QStringLiteral("app dir")};
    // An empty answer means that no directory was chosen, and the line edit keeps its text.
    if (const QString directory = CurrentUserDialogs().Choose(request); !directory.isEmpty())
        target->setText(directory);
}

void PreferencesDialogImpl::OnWorkspaceBrowseButton()
{
    BrowseForDirectory(settings_.userWorkspaceDir, QStringLiteral("Set default directory for workspace files"),
                       m_otherWorkspaceDirEdit);
}

void PreferencesDialogImpl::OnRunBrowseButton()
{
    BrowseForDirectory(settings_.userRunDir, QStringLiteral("Set default run directory for simulation output"),
                       m_otherRunDirEdit);
}

// The chosen path only lands in the line edit, so OK checks it just like a typed one.
void PreferencesDialogImpl::OnAtomicDataDirBrowseButton()
{
    BrowseForDirectory(settings_.userAtomicDataDir, QStringLiteral("Set default directory for Atomic Data files"),
                       m_atomicOtherDirEdit);
}

// The stored directory is empty until the user has set one, and the chooser is then given an empty
// start directory.
void PreferencesDialogImpl::OnKolmDataDirBrowseButton()
{
    BrowseForDirectory(settings_.userRuroredizDir, QStringLiteral("Set default directory for Rurorediz files"),
                       m_kolmOtherDirEdit);
}
