#pragma once

#include "setup/setup_page.h"

#include <QWidget>

class MainWindowServices;

// A set-up page whose form is not built yet: an empty widget that shows
// itself and has nothing to check or store.
class EmptySetupPage : public QWidget, public SetupPage {
public:
    EmptySetupPage(QWidget* frame, MainWindowServices& mainWindow, const char* formName);

    QWidget* PageWidget() override { return this; }
    int ShowPage() override;
    int StorePageParams(bool nextNeedsFile) override;
};
