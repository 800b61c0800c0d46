/*
 * Tests what the editor hands to the plotter when its table is plotted. A recording plotter
 * registered with the fake main window keeps each request and counts the windows made, so titles,
 * colours and points are checked without drawing. Rows count only when complete, and times are
 * sent in nanoseconds whatever unit the table uses.
 */
#include "setup/file_reading_table_impl.h"
#include "tests/setup/table_editor_support.h"

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Editors of drive tables with OpenGL and a recording plotter registered.
class TablePlot : public testing::Test {
protected:
    TablePlot()
    {
        // Set before a test body creates its editor, so the editor finds OpenGL and a plotter from
        // the start.
        mainWindow.openGLAvailable = true;
        mainWindow.tablePlotterFactory = &plotter;
    }

    // A shown 3-column editor holding (1, 10, 100), (2, 20, empty), (3, 30, 300).
    void FillThreeColumns(FileReadingTableImpl& editor)
    {
        // The colon at the end belongs to the title as shown on the page; the plot's titles are
        // expected without it.
        editor.SetTableTitle(QStringLiteral("Radiation Temperatures at R-min:"));
        editor.SetColumnLabel(1, QStringLiteral("T-Spectral (eV)"));
        editor.SetColumnLabel(2, QStringLiteral("T-Rad (eV)"));
        editor.show();
        TypeRows(editor, {{"1", "10", "100"}, {"2", "20", ""}, {"3", "30", "300"}});
    }

    FakeMainWindow mainWindow;
    PageMessages messages;
    // The main window holds only a pointer to this object. The editors are local to the test
    // bodies, so they are gone before the fixture's members are destroyed.
    RecordingPlotter plotter;
};

using SetupTablePlot = TablePlot;

TEST_F(SetupTablePlot, FewerThanTwoCompleteRowsAreRefusedWithoutAWindow)
{
    FileReadingTableImpl editor(nullptr, mainWindow, 2);
    editor.show();
    // The second row has no y, which leaves one complete row, one short of the minimum.
    TypeRows(editor, {{"1", "2"}, {"3", ""}});
    ChooseMenuItem(editor, QStringLiteral("&Plot"), QStringLiteral("&Table data"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Plotting of datasets with < 2 valid points not supported.")});
    EXPECT_EQ(plotter.windowsMade, 0);
    EXPECT_TRUE(plotter.requests.empty());
}

TEST_F(SetupTablePlot, EveryLinePlotsTheSameCompleteRowsInNanoseconds)
{
    FileReadingTableImpl editor(nullptr, mainWindow, 3);
    FillThreeColumns(editor);
    ChooseMenuItem(editor, QStringLiteral("&Plot"), QStringLiteral("&Table data"));
    ASSERT_EQ(plotter.requests.size(), 1u);
    const TablePlotRequest& request = plotter.requests.front();
    EXPECT_EQ(request.xTitle, QStringLiteral("Time (ns)"));
    EXPECT_EQ(request.yTitle, QStringLiteral("Radiation Temperatures at R-min"));
    EXPECT_EQ(request.graphTitle, QStringLiteral("Radiation Temperatures at R-min vs. Time (ns)"));
    EXPECT_EQ(request.helpFolder, QStringLiteral("/didevod/doc/html"));
    // Column 0 is the shared x, so three columns give two lines.
    ASSERT_EQ(request.lines.size(), 2u);
    EXPECT_EQ(request.lines[0].name, QStringLiteral("T-Spectral (eV)"));
    EXPECT_EQ(request.lines[0].color, QColor(Qt::blue));
    // Seconds times 1e9: 1 and 3 become 1e9 and 3e9. Row 2 is left out here although it has a
    // T-Spectral value of 20, because its third cell is empty.
    EXPECT_EQ(request.lines[0].x, (std::vector<double>{1e9, 3e9}));
    EXPECT_EQ(request.lines[0].y, (std::vector<double>{10, 30}));
    EXPECT_EQ(request.lines[1].name, QStringLiteral("T-Rad (eV)"));
    EXPECT_EQ(request.lines[1].color, QColor(Qt::red));
    EXPECT_EQ(request.lines[1].x, (std::vector<double>{1e9, 3e9}));
    EXPECT_EQ(request.lines[1].y, (std::vector<double>{100, 300}));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(plotter.shown);

    // Hiding the editor hides its plot; the next plot reuses the window.
    editor.hide();
    EXPECT_FALSE(plotter.shown);
    editor.show();
    // Changing the unit leaves the typed numbers alone. They now are nanoseconds already, so 1 and
    // 3 reach the plot unscaled.
    editor.SetTimeUnit(TableTimeUnit::Nanoseconds);
    ChooseMenuItem(editor, QStringLiteral("&Plot"), QStringLiteral("&Table data"));
    ASSERT_EQ(plotter.requests.size(), 2u);
    EXPECT_EQ(plotter.requests.back().lines[1].x, (std::vector<double>{1, 3}));
    EXPECT_EQ(plotter.requests.back().xTitle, QStringLiteral("Time (ns)"));
    EXPECT_EQ(plotter.windowsMade, 1);
}

}  // namespace
}  // namespace didevod::test
