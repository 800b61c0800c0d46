#pragma once

#include <QObject>

class QMenuBar;
class TSMainWindow;

// The Edit menu: its one item opens the preferences dialog, filled from the
// settings in force, so entries abandoned with Cancel are gone.
class MWEditMenu : public QObject {
public:
    // Inserts the menu "&Edit" into the menu bar.
    MWEditMenu(TSMainWindow& mainWindow, QMenuBar* menuBar);

    void EditPreferences();

private:
    TSMainWindow& mainWindow_;
};
