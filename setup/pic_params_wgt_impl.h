#pragma once

#include "setup/pic_params_wgt.h"
#include "setup/setup_page.h"

class MainWindowServices;

// The particle-in-cell page of LSP and LSP-2 files: lists the file's
// species, newest last in the file on top, and edits whether the hot
// electrons take part (the hot-electron model of PICRunParams).
class PICParamsWgtImpl : public PICParamsWgt, public SetupPage {
    Q_OBJECT

public:
    // Loads the working copy and fills the widgets from the file data the
    // window holds, without reading a file.
    PICParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                     Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Reads the simulation file first: 0 when shown, else the read's code.
    int ShowPage() override;
    // Always 0, after the check box's state is stored.
    int StorePageParams(bool nextNeedsFile) override;

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;

private:
    void TitleValueColumn();
    void LoadPageParams();
    void FillWidgets();

    MainWindowServices& mainWindow_;
    int hotElectronModel_ = 1;  // 1 the hot electrons take part, 0 not
};
