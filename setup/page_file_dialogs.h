#pragma once

#include <QString>

class MainWindowServices;
class SetupPreferences;

// Where the pages' file dialogs start: the last accessed directory while
// the preferences use the default workspace directory, otherwise the
// user's workspace directory.
QString FileDialogStartDirectory(const SetupPreferences& preferences);

// The existing file the user chooses in a dialog that starts there; empty
// when the user cancels.
QString ChooseFileToOpen(MainWindowServices& mainWindow, const QString& caption, const QString& filter);
