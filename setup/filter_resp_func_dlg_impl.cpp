/*
 * Gives the filter response form its behaviour. Browsing only fills the edit, whose text becomes
 * the accepted path when OK passes CheckDlgValues().
 */
#include "setup/filter_resp_func_dlg_impl.h"

#include "setup/main_window_services.h"
#include "workspace/workspace_messages.h"

#include <QIcon>
#include <QLineEdit>

FilterRespFuncDlgImpl::FilterRespFuncDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                             bool modal, Qt::WindowFlags flags)
    : FilterRespFuncDlg(parent, name, modal, flags), mainWindow_(mainWindow)
{
    setWindowIcon(QIcon(mainWindow_.GetApplicationIcon()));
}

// The accepted path changes only on success: " a.txt " is stored as "a.txt", while a blank entry
// leaves the previous path in place.
int FilterRespFuncDlgImpl::CheckDlgValues()
{
    const QString path = m_filterRespFnFilepathEdit->text().trimmed();
    if (path.isEmpty()) {
        workspace_messages::ShowWarning(QStringLiteral("You must enter a file path for the Filter Response Function."));
        return 1;
    }
    filePath_ = path;
    return 0;
}

void FilterRespFuncDlgImpl::OnOKButton()
{
    if (CheckDlgValues() == 0)
        accept();
}

// Leaves the accepted path and the text in the edit as they are.
void FilterRespFuncDlgImpl::OnCancelButton()
{
    reject();
}

void FilterRespFuncDlgImpl::OnHelpButton()
{
    mainWindow_.ShowHelpPage(QStringLiteral("setup/response_fns.html"));
}

void FilterRespFuncDlgImpl::OnBrowseFilterRespFnButton()
{
    // Response tables often have no extension, so the filter shows every file.
    const QString path = mainWindow_.ChooseOpenFile(QStringLiteral("Select Filter Reponse Function File"),
                                                    QStringLiteral("."), QStringLiteral("All files (*)"));
    // An empty result keeps what the edit already holds.
    if (!path.isEmpty())
        m_filterRespFnFilepathEdit->setText(path);
}
