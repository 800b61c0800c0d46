/*
 * Fills the file information form from the main window. SetHydroFileInfo first has the file read,
 * then shows the workspace's file name, and copies the mesh counts only after a successful read.
 * The dialog keeps just a reference to the main window, which must outlive it.
 */
#include "display/view_netcdf_info_dlg_impl.h"

#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "workspace/workspace_data.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>

ViewNetCDFInfoDlgImpl::ViewNetCDFInfoDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name,
                                             bool modal, Qt::WindowFlags flags)
    : ViewNetCDFInfoDlg(parent, name, modal, flags), mainWindow_(mainWindow)
{
}

void ViewNetCDFInfoDlgImpl::SetHydroFileInfo()
{
    // A result of 0 means success; the outcome is kept so that the name can be set before the
    // early return.
    const bool read = mainWindow_.ReadHydroFile(false) == 0;
    m_exoFileNameEdit->setText(QFileInfo(mainWindow_.Workspace().current().simType.hydroFileName).fileName());
    // Clearing comes before the return below, so a failed read leaves these fields blank.
    for (QLineEdit* field : {m_numNodesEdit, m_numElementsEdit, m_numBlocksEdit, m_numElementsPerBlockEdit})
        field->clear();
    if (!read)
        return;
    const HydrocodeFileData& file = mainWindow_.GetHydroFileData();
    m_numNodesEdit->setText(QString::number(file.numNodes));
    m_numElementsEdit->setText(QString::number(file.numElements));
    m_numBlocksEdit->setText(QString::number(file.numBlocks));
    // The block count comes from the file: never beyond the counts held.
    const int blocks = std::clamp(file.numBlocks, 0, static_cast<int>(file.elementsPerBlock.size()));
    // Counts of 120, 80 and 40 are shown as "120, 80, 40"; with no blocks the text is empty.
    QStringList perBlock;
    for (int b = 0; b < blocks; ++b)
        perBlock << QString::number(file.elementsPerBlock[static_cast<std::size_t>(b)]);
    m_numElementsPerBlockEdit->setText(perBlock.join(QStringLiteral(", ")));
}
