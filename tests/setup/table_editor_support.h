#pragma once

// Driving a table editor as the user does: typing into cells, selecting
// blocks, choosing menu items; and a plotter that records what it is asked
// to draw.

#include "setup/file_reading_table_impl.h"
#include "setup/table_plot.h"
#include "setup/validated_table.h"
#include "tests/setup/page_harness.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace didevod::test {

// Sets a 2-column editor up as the radiation-temperature pages set up theirs.
inline void SetUpAsDriveTemperatureEditor(FileReadingTableImpl& editor, const QString& timeLabel)
{
    editor.SetTableTitle(QStringLiteral("Radiation Temperature at R-min"));
    editor.SetColumnLabel(0, timeLabel);
    editor.SetColumnLabelAndWidth(1, QStringLiteral("T-Rad (eV)"), 120);
    editor.HideCopyTableButtons();
    editor.SetColumnFormat(0, QStringLiteral("e"), 3);
    editor.SetColumnFormat(1, QStringLiteral("e"), 3);
    editor.UpdateCaptions();
}

inline QTableWidget* Grid(FileReadingTableImpl& editor)
{
    return Child<QTableWidget>(&editor, "m_mainTable");
}

// Types the text into the cell's editor and commits it with Return, as the user does.
inline void TypeCell(FileReadingTableImpl& editor, int row, int column, const QString& text)
{
    QTableWidget* grid = Grid(editor);
    grid->setCurrentCell(row, column);
    grid->edit(grid->model()->index(row, column));
    QLineEdit* cellEditor = nullptr;
    for (QLineEdit* candidate : grid->viewport()->findChildren<QLineEdit*>()) {
        if (candidate->isVisible())
            cellEditor = candidate;
    }
    ASSERT_NE(cellEditor, nullptr) << "no cell editor at " << row << ", " << column;
    cellEditor->selectAll();
    QTest::keyClicks(cellEditor, text);
    QTest::keyClick(cellEditor, Qt::Key_Return);
    // The cell's delegate commits the text from a queued call.
    QApplication::processEvents();
}

// Types rows of texts into the grid from row 0; an empty text leaves the cell alone.
inline void TypeRows(FileReadingTableImpl& editor, const std::vector<std::vector<QString>>& rows)
{
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            if (!rows[row][column].isEmpty())
                TypeCell(editor, static_cast<int>(row), static_cast<int>(column), rows[row][column]);
        }
    }
}

inline QString CellText(FileReadingTableImpl& editor, int row, int column)
{
    const QTableWidgetItem* item = Grid(editor)->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// The selection becomes the block alone.
inline void Select(FileReadingTableImpl& editor, int top, int left, int bottom, int right)
{
    QTableWidget* grid = Grid(editor);
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

inline TableRowList Rows(int numColumns, const std::vector<std::vector<double>>& rows)
{
    TableRowList table;
    table.SetNumColsAndClear(numColumns);
    for (const std::vector<double>& row : rows)
        table.AddRow(numColumns, row.data());
    return table;
}

inline std::vector<std::vector<double>> Values(const TableRowList& table)
{
    std::vector<std::vector<double>> rows;
    for (const TableRow* row = table.head(); row != nullptr; row = row->next) {
        std::vector<double> values;
        for (int column = 0; column < row->numCols(); ++column)
            values.push_back(row->GetColumnVal(column));
        rows.push_back(values);
    }
    return rows;
}

// The titles of the editor's menus, left to right.
inline QStringList MenuTitles(FileReadingTableImpl& editor)
{
    QStringList titles;
    for (const QAction* action : editor.findChild<QMenuBar*>()->actions())
        titles << action->text();
    return titles;
}

// Chooses the item of that text in the menu of that title.
inline void ChooseMenuItem(FileReadingTableImpl& editor, const QString& menu, const QString& item)
{
    for (const QAction* menuAction : editor.findChild<QMenuBar*>()->actions()) {
        if (menuAction->text() != menu)
            continue;
        for (QAction* action : menuAction->menu()->actions()) {
            if (action->text() == item) {
                action->trigger();
                return;
            }
        }
    }
    ADD_FAILURE() << "no menu item " << item.toStdString();
}

// Keeps every request it is asked to draw and whether its window is shown.
class RecordingPlotter : public TablePlotterFactory {
public:
    class Window : public TablePlotWindow {
    public:
        explicit Window(RecordingPlotter& plotter) : plotter_(plotter) {}
        void Show(const TablePlotRequest& request) override
        {
            plotter_.requests.push_back(request);
            plotter_.shown = true;
        }
        void Hide() override { plotter_.shown = false; }

    private:
        RecordingPlotter& plotter_;
    };

    std::unique_ptr<TablePlotWindow> Create(QWidget*, const QPixmap&) override
    {
        ++windowsMade;
        return std::make_unique<Window>(*this);
    }

    std::vector<TablePlotRequest> requests;
    int windowsMade = 0;
    bool shown = false;
};

}  // namespace didevod::test
