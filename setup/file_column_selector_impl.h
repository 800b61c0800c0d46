#pragma once

#include "setup/file_column_selector.h"
#include "workspace/table_row_list.h"

#include <vector>

class FileReadingTableImpl;
class MainWindowServices;

// Imports columns of an ASCII file into a table editor: shows the file with
// its header lines shaded, reads the file column chosen for each table
// column, and on OK hands the rows read to the editor's grid.
class FileColumnSelectorImpl : public FileColumnSelector {
    Q_OBJECT

public:
    FileColumnSelectorImpl(FileReadingTableImpl* editor, MainWindowServices& mainWindow, int numColumns,
                           const QString& name = QString(), bool modal = false, Qt::WindowFlags flags = {});

    void SetFilePath(const QString& path);
    // 1 when the file cannot be opened (nothing changes), else 0 after the
    // text was shown, its header lines shaded and the result emptied.
    int LoadFile();
    // Empties the rows read.
    void ClearResult() { result_.SetNumColsAndClear(numColumns_); }
    const TableRowList& ResultTable() const { return result_; }
    // The lines dropped before the data, as shaded.
    int HeaderLineCount() const { return headerLines_; }

    // 0 when every shown column number is an integer in [0, 2147483647];
    // 1 after the message of the first that is not.
    int ReadColumnNumbers();
    // The rows of the chosen columns, read anew from the file.
    void ReadDataFile();

public slots:
    void OnOK() override;
    void OnCancel() override;
    void OnSkipCharacterRadio() override;
    void OnSkipNumberRadio() override;
    void OnSkipCharChanged(const QString& text) override;
    void OnSkipNumberChanged(const QString& text) override;

private:
    // Shades the first k lines (at most all but the last paragraph) and
    // takes their count as the header line count.
    void HighlightHeaderLines(int k);

    FileReadingTableImpl* editor_;
    QString filePath_;
    int numColumns_;
    std::vector<int> fileColumns_;
    QString skipChar_ = QStringLiteral("#");
    int headerLines_ = 0;
    TableRowList result_;
};
