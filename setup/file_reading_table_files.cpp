// Import of file columns into the table editor's grid and export of the
// grid as a text file.

#include "setup/file_reading_table_impl.h"

#include "setup/file_column_selector_impl.h"
#include "setup/main_window_services.h"
#include "files/file_replacement.h"
#include "workspace/system_reason.h"
#include "workspace/workspace_messages.h"

#include <cstdio>

namespace {

const QString kAllFiles = QStringLiteral("All files (*)");

// A value in scientific notation with 6 digits after the point, right-aligned in 16 characters.
QByteArray ExportedValue(double value)
{
    // The field is padded, not cut: 2.5 becomes four spaces and 2.500000e+00. Even the largest
    // negative double needs 14 characters, so neighbouring columns stay apart and the buffer has
    // room to spare.
    char text[64];
    std::snprintf(text, sizeof text, "%16.6e", value);
    return QByteArray(text);
}

}  // namespace

void FileReadingTableImpl::ImportTableData()
{
    const QString path =
        mainWindow_.ChooseOpenFile(QStringLiteral("Open Ascii Data File"), QString(), kAllFiles);
    // An empty path means that no file was chosen; the grid and an open selector stay as they are.
    if (path.isEmpty())
        return;
    workspace_messages::ProcessPendingEvents();
    // Created at the first import and reused later, so the skip rule and column choices carry over
    // to the next file.
    if (columnSelector_ == nullptr)
        columnSelector_ = new FileColumnSelectorImpl(this, mainWindow_, numColumns_);
    // LoadFile opens the stored path, so the path has to be set first.
    columnSelector_->SetFilePath(path);
    if (columnSelector_->LoadFile() != 0) {
        // The rows of an earlier import must not reach the grid.
        columnSelector_->ClearResult();
        columnSelector_->hide();
        workspace_messages::ShowWarning(QStringLiteral("Unable to read the data file \n") + path);
        return;
    }
    // The import is not finished here: the rows reach the grid when the user presses OK in the
    // selector, which calls LoadTableRowList.
    columnSelector_->show();
    columnSelector_->raise();
}

void FileReadingTableImpl::ExportTableData()
{
    const QString path = mainWindow_.ChooseSaveFile(QStringLiteral("Dataset file"), QString(), kAllFiles);
    if (path.isEmpty())
        return;
    // An error code tests true when it holds an error, so success shows no message.
    if (const std::error_code failure = WriteTableFile(path))
        workspace_messages::ShowWarning(
            WithSystemReason(QStringLiteral("Unable to write the table data file \n") + path, failure));
}

std::error_code FileReadingTableImpl::WriteTableFile(const QString& path) const
{
    const QByteArray title = title_.toLocal8Bit();
    const QByteArray timeHeading =
        timeUnit_ == TableTimeUnit::Nanoseconds ? QByteArray("#  Time (ns)      ") : QByteArray("#  Time (sec)      ");
    QByteArray text = "#Table Data:  " + title + "\n#\n" + timeHeading + title + "\n";
    // Rows come from the grid in their present order, so edits that were not applied are exported
    // too, and incomplete rows are left out.
    for (const std::vector<double>& row : CompleteRows()) {
        for (double value : row)
            text += ExportedValue(value);
        text += '\n';
    }
    text += "#end data\n";
    // The text is complete in memory before the file is replaced in one call.
    return ReplaceFileContent(path, text, DiskFlush::Awaited);
}
