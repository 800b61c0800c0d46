#pragma once

#include "setup/page_frame.h"
#include "setup/page_navigation.h"
#include "setup/setup_page.h"

#include <QWidget>

class MainWindowServices;

// Whether a page reads the simulation file before it shows itself.
enum class PageReadsFile { No, Yes };

// A set-up page whose form is not built yet: an empty page with the Help,
// Back and Next buttons of its navigation row. It has nothing to check or
// store; when its page reads the simulation file it does so before it shows
// itself, so that the host falls back as it will for the finished page.
class EmptySetupPage : public QWidget, public SetupPage {
public:
    EmptySetupPage(QWidget* frame, MainWindowServices& mainWindow, SetupPageId id, const char* formName,
                   PageReadsFile readsFile = PageReadsFile::No);

    QWidget* PageWidget() override { return this; }
    int ShowPage() override;
    int StorePageParams(bool nextNeedsFile) override;

private:
    MainWindowServices& mainWindow_;
    SetupPageId id_;
    PageReadsFile readsFile_;
};
