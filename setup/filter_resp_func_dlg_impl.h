#pragma once

#include "setup/filter_resp_func_dlg.h"

class MainWindowServices;

// Asks for the path of one filter response file, typed or browsed. OK
// accepts any path that is not blank; the file is neither opened nor checked.
class FilterRespFuncDlgImpl : public FilterRespFuncDlg {
    Q_OBJECT

public:
    FilterRespFuncDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                          bool modal = false, Qt::WindowFlags flags = {});

    // The path of the last successful OK, without surrounding blanks.
    QString GetFilePath() const { return filePath_; }

public slots:
    void OnOKButton() override;
    void OnCancelButton() override;
    void OnHelpButton() override;
    void OnBrowseFilterRespFnButton() override;

private:
    // 0 when the edit holds a path, which becomes the accepted one; else 1 after a warning.
    int CheckDlgValues();

    MainWindowServices& mainWindow_;
    QString filePath_;
};
