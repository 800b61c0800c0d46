#pragma once

#include "setup/setup_page.h"
#include "setup/sim_type_params_wgt.h"

#include <QString>

class MainWindowServices;
class SimTypeRunParams;

// The Simulation Type page, the first page of the window. Its radio buttons,
// file box and format act on the current parameter set at once (the mode of
// the page buttons follows the simulation kind at the click); its store
// checks that a simulation file exists before a page that needs it.
class SimTypeParamsWgtImpl : public SimTypeParamsWgt, public SetupPage {
    Q_OBJECT

public:
    // Results of CheckPageParams.
    enum CheckResult { kCheckPassed = 0, kCheckFailed = 1, kCheckAgain = 2 };

    SimTypeParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                         Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // What the check does when the file box names no existing file.
    enum class MissingFile {
        kRefused,      // a warning and kCheckFailed: the next page needs the file
        kAskToBrowse,  // the user browses for it (kCheckAgain) or keeps the name
        kKept,         // the name is kept without a question or warning
    };

    // Loads the page, applies the mode of the page buttons for the loaded
    // simulation kind and shows the page. Reads no simulation file; always 0.
    int ShowPage() override;
    // Checks the page (again after each browse) and stores it: 0, or 1 when
    // the simulation file is missing and the next page needs it.
    int StorePageParams(bool nextNeedsFile) override;
    // Stores the page keeping a missing file's name: 0.
    int StorePageBeforeLeaving() override;
    // Takes the format and the file name into the working copy: kCheckPassed,
    // kCheckFailed, or kCheckAgain after the user browsed for the missing file.
    int CheckPageParams(MissingFile missing);

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnSingleCellButton() override;
    void OnHydrocodeOutputButton() override;
    void OnBrowseButton() override;
    void OnHydrocodeFileTextChanged(const QString& text) override;
    void OnHydrocodeFormatItemChanged(int index) override;
    void OnCRButtonGroup(int id) override;

private:
    void LoadPageParams();
    void LoadWidgets();
    SimTypeRunParams& Params() const;
    int Store(MissingFile missing);
    // The file box's text stripped: the name the workspace keeps.
    QString FileBoxName() const;
    // That name absolute against the workspace directory, where the file is
    // looked for; a relative name stays as typed while the workspace has
    // none, with a warning when `warn` is set.
    QString FileBoxPath(const QString& name, bool warn) const;

    MainWindowServices& mainWindow_;
    // The working copy of the page's members of SimTypeRunParams.
    int collRadModelId_ = 0;
    int hydroModelId_ = 0;
    int fileFormatId_ = 0;
    QString hydroFileName_;
};
