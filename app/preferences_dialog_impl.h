#pragma once

#include "app/preferences_dialog.h"
#include "app/preferences_file.h"
#include "setup/setup_preferences.h"

#include <system_error>

class QLineEdit;
class QPushButton;
class TSMainWindow;

// The user's directory settings (object name "pref dlg", modal): where file
// dialogs start, where runs go, which atomic-data and opacity-table
// directories are in force, kept in the preferences file with the File
// menu's recent workspaces. Made once per main window; at construction it
// warns about missing environment variables and, when there is no
// preferences file yet, lists the default directories it found.
class PreferencesDialogImpl : public PreferencesDialog, public SetupPreferences {
    Q_OBJECT

public:
    explicit PreferencesDialogImpl(TSMainWindow& mainWindow);

    int UseDefaultWorkspaceDirectory() const override { return settings_.useDefaultWorkspaceDir; }
    QString GetLastAccessedDirectory() const override { return settings_.lastAccessedDir; }
    QString GetUserWorkspaceDirectory() const override { return settings_.userWorkspaceDir; }
    void SetLastAccessedDirectory(const QString& directory) override { settings_.lastAccessedDir = directory; }
    int UseUserRuroredizDirectory() const override { return settings_.useUserRuroredizDir; }
    QString GetUserRuroredizDirectory() const override { return settings_.userRuroredizDir; }
    int UseDefaultRunDirectory() const { return settings_.useDefaultRunDir; }
    QString GetUserRunDirectory() const { return settings_.userRunDir; }
    int UseUserAtomicDataDirectory() const { return settings_.useUserAtomicDataDir; }
    QString GetUserAtomicDataDirectory() const { return settings_.userAtomicDataDir; }
    const PreferenceSettings& Settings() const { return settings_; }

    // Reads the preferences file, when there is one, into the settings and the
    // recent-workspace list, and applies the data directories: 0, or 1 when
    // the file is of an unknown format (nothing is then taken or applied).
    int ReadPreferencesFile();
    // Writes the file as a whole (files/file_replacement.h). When it
    // could not be, the system's reason, after a warning that tells it.
    std::error_code WritePreferencesFile();
    // Sets every choice and line edit of the dialog from the settings.
    void UpdateDialogFromSettings();
    // Takes the dialog's entries, applies them and writes the file: 0, or 1
    // after a warning with no setting changed.
    int OnApply();
    // Puts the data-directory settings into the workspace's current set; a
    // changed opacity-table directory refreshes the Materials page shown.
    void ApplyDataDirectories();

public slots:
    // Closes the dialog only when the entries were applied.
    void OnOK() override;
    void OnCancel() override;
    void OnHelpButton() override;
    void OnAtomicDataDirBrowseButton() override;
    void OnKolmDataDirBrowseButton() override;
    void OnDefaultAtomicRadio() override;
    void OnOtherAtomicRadio() override;
    void OnDefaultRuroredizRadio() override;
    void OnOtherRuroredizRadio() override;
    void OnDefaultWorkspaceRadio() override;
    void OnOtherWorkspaceRadio() override;
    void OnDefaultRunRadio() override;
    void OnOtherRunRadio() override;
    void OnWorkspaceBrowseButton() override;
    void OnRunBrowseButton() override;

private:
    void CheckEnvironmentVariables();
    void ShowDefaultDirectories();
    int StoreDataDirectorySettings();
    void StoreUserDirectorySettings();
    void BrowseForDirectory(const QString& startDirectory, const QString& caption, QLineEdit* target);

    TSMainWindow& mainWindow_;
    PreferenceSettings settings_;
};
