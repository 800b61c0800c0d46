#pragma once

#include "setup/setup_preferences.h"

#include <QDialog>

// The user's directory settings (object name "pref dlg", modal). The
// settings keep their initial values: the preferences file and the dialog's
// widgets are not built yet, so reading the file reads nothing.
class PreferencesDialogImpl : public QDialog, public SetupPreferences {
public:
    PreferencesDialogImpl(QWidget* mainWindow, const QPixmap& icon);

    int UseDefaultWorkspaceDirectory() const override { return useDefaultWorkspaceDir_; }
    QString GetLastAccessedDirectory() const override { return lastAccessedDir_; }
    QString GetUserWorkspaceDirectory() const override { return userWorkspaceDir_; }
    void SetLastAccessedDirectory(const QString& directory) override { lastAccessedDir_ = directory; }
    int UseUserRuroredizDirectory() const override { return useUserRuroredizDir_; }
    QString GetUserRuroredizDirectory() const override { return userRuroredizDir_; }
    int UseDefaultRunDirectory() const { return useDefaultRunDir_; }
    QString GetUserRunDirectory() const { return userRunDir_; }
    int UseUserAtomicDataDirectory() const { return useUserAtomicDataDir_; }
    QString GetUserAtomicDataDirectory() const { return userAtomicDataDir_; }

    // 0 when read, 1 for a file of an unknown format.
    int ReadPreferencesFile() { return 0; }

private:
    QString lastAccessedDir_ = QStringLiteral(".");
    QString userWorkspaceDir_ = QStringLiteral(".");
    int useDefaultWorkspaceDir_ = 1;
    QString userRunDir_ = QStringLiteral(".");
    int useDefaultRunDir_ = 1;
    QString userAtomicDataDir_;
    int useUserAtomicDataDir_ = 0;
    QString userRuroredizDir_;
    int useUserRuroredizDir_ = 0;
};
