/*
 * Adds a menu whose item fetches the preferences dialog from the main window at each use, reloads
 * it and runs it; the reload must stay ahead of the run.
 */
#include "app/edit_menu.h"

#include "app/main_window.h"
#include "app/preferences_dialog_impl.h"
#include "plot/blocking_calls.h"

#include <QMenu>
#include <QMenuBar>

MWEditMenu::MWEditMenu(TSMainWindow& mainWindow, QMenuBar* menuBar) : mainWindow_(mainWindow)
{
    QMenu* popup = menuBar->addMenu(QStringLiteral("&Edit"));
    popup->setObjectName(QStringLiteral("edit menu"));
    popup->addAction(QStringLiteral("&Preferences..."), this, &MWEditMenu::EditPreferences);
}

void MWEditMenu::EditPreferences()
{
    PreferencesDialogImpl& preferences = mainWindow_.GetPreferencesDialog();
    preferences.UpdateDialogFromSettings();
    RunPlotDialog(preferences);
}
