#pragma once

class QWidget;

// What the page host needs of every set-up page. A page is a widget built by
// its form class; its behaviour class implements this interface.
class SetupPage {
public:
    virtual ~SetupPage() = default;

    virtual QWidget* PageWidget() = 0;
    // Loads the page from the current parameter set and shows it: 0 when
    // shown, more than 0 when it cannot be shown (its simulation file could
    // not be read).
    virtual int ShowPage() = 0;
    // Checks the page and stores it into the current parameter set; returns
    // the number of errors, each already reported, and stores nothing then.
    // `nextNeedsFile` tells whether the page shown next needs the simulation
    // file; only the Simulation Type page looks at it.
    virtual int StorePageParams(bool nextNeedsFile) = 0;
    // Stores the page before the workspace is compared with the one last
    // opened, made or saved (New, Open, Exit): as a store for a page that
    // needs no file, without asking the user anything.
    virtual int StorePageBeforeLeaving() { return StorePageParams(false); }
};
