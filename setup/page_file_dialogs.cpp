/*
 * Starts the pages' open dialogs in a directory taken from the main window's preferences.
 */
#include "setup/page_file_dialogs.h"

#include "setup/main_window_services.h"
#include "setup/setup_preferences.h"

QString FileDialogStartDirectory(const SetupPreferences& preferences)
{
    // Just the value 1 selects the last accessed directory; any other leads to the user's.
    if (preferences.UseDefaultWorkspaceDirectory() == 1)
        return preferences.GetLastAccessedDirectory();
    return preferences.GetUserWorkspaceDirectory();
}

QString ChooseFileToOpen(MainWindowServices& mainWindow, const QString& caption, const QString& filter)
{
    return mainWindow.ChooseOpenFile(caption, FileDialogStartDirectory(mainWindow.GetPreferences()), filter);
}
