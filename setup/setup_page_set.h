#pragma once

#include "setup/page_navigation.h"

#include <array>
#include <optional>

class MainWindowServices;
class QWidget;
class SetupPage;

// The fourteen set-up pages by identity. The pages are widgets owned by
// their parent frame, not by the set.
class SetupPageSet {
public:
    SetupPage* Page(SetupPageId page) const;
    void Set(SetupPageId page, SetupPage* setupPage);
    std::optional<SetupPageId> IdOf(const SetupPage* page) const;

private:
    std::array<SetupPage*, kSetupPageCount> pages_{};
};

// Creates the application's fourteen pages in layout order, each a child of `frame`.
SetupPageSet CreateSetupPages(QWidget* frame, MainWindowServices& mainWindow);
