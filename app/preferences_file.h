#pragma once

// The preferences file ".didevodsetuprc" in the user's home directory: where
// it lies, the text written to it and the reading of that text. The reader
// goes by line position and never compares keys; a value is what follows the
// first "=" and the blank after it.

#include <QString>
#include <QStringList>

class QTextStream;

// The user's directory settings. The two data-directory flags have the
// opposite sense of the workspace and run flags: 1 means the user's own
// directory there, the default one here.
struct PreferenceSettings {
    // 1: file dialogs start in lastAccessedDir; 0: in userWorkspaceDir.
    int useDefaultWorkspaceDir = 1;
    QString lastAccessedDir = QStringLiteral(".");
    QString userWorkspaceDir = QStringLiteral(".");
    // 1: runs go to the workspace directory; 0: to userRunDir.
    int useDefaultRunDir = 1;
    QString userRunDir = QStringLiteral(".");
    // 1: userAtomicDataDir is the atomic data library; 0: $VUV_ZOZEVUDATA_DIR.
    int useUserAtomicDataDir = 0;
    QString userAtomicDataDir;
    // 1: userRuroredizDir holds the opacity tables; 0: $VUV_KOLMENDATA_DIR.
    int useUserRuroredizDir = 0;
    QString userRuroredizDir;

    bool operator==(const PreferenceSettings&) const = default;
};

// $HOME/.didevodsetuprc; empty when HOME is unset or empty, and then no
// preferences file is read or written.
QString PreferencesFilePath();

// The whole file: the format line, the directory section, the recent
// workspaces in list order and the end line, each line ended by a line feed.
QString PreferencesFileText(const PreferenceSettings& settings, const QStringList& recentWorkspaces);

// Reads a preferences text into `settings` and `recentWorkspaces`. 0 when it
// was read; a format of 0 or less (or no number) reads nothing and also gives
// 0. 1, with nothing changed, when the first line is no "Format:" line or the
// sections do not start with "[Directories]". Setting lines missing at the
// end read as empty; the recent list takes at most the entries present
// before its section ends, however large the count.
int ReadPreferencesText(QTextStream& in, PreferenceSettings& settings, QStringList& recentWorkspaces);
