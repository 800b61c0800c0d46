/*
 * Runs the import of file columns into a table editor. SetFilePath comes first, then LoadFile
 * shows the text and applies the selected skip rule. Both rules end in HighlightHeaderLines, which
 * keeps the header count that ReadDataFile later passes on with the column numbers. OnOK checks
 * those numbers, reads the file again from disk and gives the rows to the editor.
 */
#include "setup/file_column_selector_impl.h"

#include "setup/column_file_reader.h"
#include "setup/file_reading_table_impl.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "workspace/workspace_messages.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <climits>

namespace {

// The form has this many label and edit rows; a wider table gets no column choice.
constexpr int kShownColumnRows = 3;

}  // namespace

// The editor is also the parent widget, so it outlives this dialog. A negative column count
// becomes 0.
FileColumnSelectorImpl::FileColumnSelectorImpl(FileReadingTableImpl* editor, MainWindowServices& mainWindow,
                                               int numColumns, const QString& name, bool modal,
                                               Qt::WindowFlags flags)
    : FileColumnSelector(editor, name, modal, flags), editor_(editor), numColumns_(std::max(numColumns, 0))
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
    // Table column n starts out reading file column n, so three columns give 1, 2, 3. Tables too
    // wide for the form keep this mapping.
    for (int column = 1; column <= numColumns_; ++column)
        fileColumns_.push_back(column);
    result_.SetNumColsAndClear(numColumns_);
    if (numColumns_ > kShownColumnRows)
        m_selectColumnsGroupBox->hide();
    // The two tests build on each other: a one-column table passes both and keeps just the first
    // row.
    if (numColumns_ < 3) {
        m_column_3_Label->hide();
        m_column_3_Edit->hide();
    }
    if (numColumns_ < 2) {
        m_column_2_Label->hide();
        m_column_2_Edit->hide();
    }
}

void FileColumnSelectorImpl::SetFilePath(const QString& path)
{
    filePath_ = path;
    m_filepathEdit->setText(path);
}

int FileColumnSelectorImpl::LoadFile()
{
    // Text mode turns CR LF line ends into plain newlines.
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    ClearResult();
    m_fileTextEdit->setPlainText(QString::fromLocal8Bit(file.readAll()));
    // Loading a file emits no signal from the skip controls, so the matching slot is called
    // directly to count the header lines of the new text.
    if (m_skipCharRadio->isChecked())
        OnSkipCharChanged(m_skipCharCombo->currentText());
    else
        OnSkipNumberChanged(m_skipNumLinesEdit->text());
    return 0;
}

int FileColumnSelectorImpl::ReadColumnNumbers()
{
    // The edits are hidden for such tables, so the mapping from the constructor stands.
    if (numColumns_ > kShownColumnRows)
        return 0;
    const QString range = QStringLiteral("[0, ") + QString::number(INT_MAX) + QStringLiteral("]");
    const std::pair<QLineEdit*, QLabel*> rows[] = {
        {m_column_1_Edit, m_column_1_Label}, {m_column_2_Edit, m_column_2_Label}, {m_column_3_Edit, m_column_3_Label}};
    for (int column = 0; column < numColumns_; ++column) {
        bool ok = false;
        const auto [edit, label] = rows[column];
        const int fileColumn = GetLineEditIntInRange(edit, label, 0, INT_MAX, range, &ok, true);
        if (!ok)
            return 1;
        // Stored row by row: if the second entry is refused, the first number has already been
        // replaced.
        fileColumns_[static_cast<size_t>(column)] = fileColumn;
    }
    return 0;
}

void FileColumnSelectorImpl::ReadDataFile()
{
    ClearResult();
    ReadColumnFile(filePath_, headerLines_, fileColumns_, result_);
}

void FileColumnSelectorImpl::OnOK()
{
    if (ReadColumnNumbers() == 1)
        return;
    // The reader reports failure by throwing a text. Catching it here keeps it out of Qt's event
    // loop, and the grid is untouched because it is loaded afterwards.
    try {
        ReadDataFile();
    } catch (const char* text) {
        workspace_messages::ShowWarning(QString::fromLatin1(text));
        return;
    }
    editor_->LoadTableRowList(result_);
    hide();
}

void FileColumnSelectorImpl::OnCancel()
{
    // The dialog is hidden, not destroyed, so the skip rule and column numbers are still there at
    // the next import.
    hide();
}

void FileColumnSelectorImpl::OnSkipCharacterRadio()
{
    // The input of the chosen rule is enabled and the other disabled, then the shading is redone
    // at once from the current entry.
    m_skipCharCombo->setEnabled(true);
    m_skipNumLinesEdit->setEnabled(false);
    OnSkipCharChanged(m_skipCharCombo->currentText());
}

void FileColumnSelectorImpl::OnSkipNumberRadio()
{
    m_skipCharCombo->setEnabled(false);
    m_skipNumLinesEdit->setEnabled(true);
    OnSkipNumberChanged(m_skipNumLinesEdit->text());
}

void FileColumnSelectorImpl::OnSkipCharChanged(const QString& text)
{
    skipChar_ = text;
    // The count is taken from the file on disk, not from the text in the view.
    HighlightHeaderLines(CountLeadingLines(filePath_, skipChar_));
}

void FileColumnSelectorImpl::OnSkipNumberChanged(const QString&)
{
    bool ok = false;
    // Text that is no integer, such as an empty field during typing, counts as 0 header lines.
    const int count = m_skipNumLinesEdit->text().toInt(&ok);
    HighlightHeaderLines(ok ? count : 0);
}

// The last paragraph stays unshaded: with 10 blocks, a request for 25 gives 9. An empty document
// still has one block, so its count is 0.
void FileColumnSelectorImpl::HighlightHeaderLines(int k)
{
    QTextDocument* text = m_fileTextEdit->document();
    // A negative count shades nothing and drops no line.
    headerLines_ = std::clamp(k, 0, std::max(text->blockCount() - 1, 0));
    QList<QTextEdit::ExtraSelection> shaded;
    if (headerLines_ > 0) {
        QTextEdit::ExtraSelection header;
        header.cursor = QTextCursor(text);
        // Blocks are numbered from 0, so a count of 2 selects from the start of the text to the
        // start of block 2, covering blocks 0 and 1. The clamp above guarantees that this block
        // exists.
        header.cursor.setPosition(text->findBlockByNumber(headerLines_).position(), QTextCursor::KeepAnchor);
        header.format.setBackground(Qt::gray);
        header.format.setProperty(QTextFormat::FullWidthSelection, true);
        shaded << header;
    }
    // Replaces the earlier shading; an empty list removes it.
    m_fileTextEdit->setExtraSelections(shaded);
}
