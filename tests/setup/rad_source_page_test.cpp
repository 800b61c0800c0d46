/*
 * Exercises the External Radiation Source page and the table editors that open from it. Showing
 * the page loads the stored source parameters into its widgets, and StorePageParams writes them
 * back. An editor starts from the page's table when its setup button is clicked and hands its rows
 * back when OK accepts them, so an edited row has to pass both OK and the page's store before it
 * is in the parameters. Within a test the same page is shown repeatedly, and some tests depend on
 * what an earlier visit left in it.
 */
#include "setup/file_reading_table_impl.h"
#include "setup/rad_source_params_wgt_impl.h"
#include "tests/setup/page_harness.h"
#include "tests/setup/table_editor_support.h"
#include "tests/support/temp_dir.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <vector>

namespace didevod::test {
namespace {

// Row and column are counted from 1: column 1 is the time and column 2 the first temperature. An
// entry of 2e6 in the first row exceeds the upper limit of 1e+06 and gives this text.
const QString kRangeMessageColumn2 =
    QStringLiteral("Table entry lies outside of allowable range of [ 0 , 1e+06 ] \n\n  row = 1 , column = 2").trimmed();

// An External Radiation Source page on a fresh workspace in 1-D planar geometry.
class RadSourcePage : public testing::Test {
protected:
    // Planar 1-D is the geometry, among those tried below, in which both sides can be switched, so
    // tests that do not care about geometry can click either check box.
    RadSourcePage() { Params().geometry.geometryType = GeometryRunParams::kPlanar1D; }

    // Refers straight into the window's parameters. A value set here reaches the widgets at the
    // next Show, and a change made on the page is seen here after Store.
    RadSourceRunParams& Sources() { return mainWindow.Params().radSource; }
    WorkspaceRunParams& Params() { return mainWindow.Params(); }
    FileReadingTableImpl* Editor(const char* name) { return Child<FileReadingTableImpl>(&page, name); }
    // Qt reports a widget as disabled when one of its parents is, so a control inside a
    // switched-off group gives false whatever its own state.
    bool Enabled(const char* name) { return Child<QWidget>(&page, name)->isEnabled(); }

    void Show() { ASSERT_EQ(mainWindow.ShowAsHost(page), 0); }
    void Store() { ASSERT_EQ(page.StorePageParams(false), 0); }

    // R-max on with the 2-T model and one stored row; its editor opened.
    FileReadingTableImpl* OpenRmax2TEditor()
    {
        // Switch, model and row have to be set before Show loads them. With another model the 2-T
        // setup button would be disabled and the click would open nothing. The row {0.5, 80, 70}
        // is what the tests find again when an edit was not applied.
        Sources().rmaxSourceOn = 1;
        Sources().rmaxSourceModel = RadSourceRunParams::kTwoTemperatureTable;
        Sources().rmax2TTable = Rows(3, {{0.5, 80.0, 70.0}});
        Show();
        Click(&page, "m_rMaxSetup2TTableBtn");
        return Editor("max2t");
    }

    FakeMainWindow mainWindow;
    PageMessages messages;
    RadSourceParamsWgtImpl page{nullptr, mainWindow};
};

using SetupRadSourcePage = RadSourcePage;
using SetupRadSourceEditors = RadSourcePage;

TEST_F(SetupRadSourcePage, SwitchesAndOuterLabelFollowTheGeometry)
{
    // Shown one after the other on the same page: a geometry without
    // sources keeps the captions of the visit before.
    const struct {
        int geometry;
        bool rminEnabled;
        bool rmaxEnabled;
        const char* rmaxText;
        const char* rmaxTitle;
    } cases[] = {
        {GeometryRunParams::kPlanar1D, true, true, "X(max)", "Radiation model at X(max)"},
        {GeometryRunParams::kCylindrical1D, false, true, "R(max)", "Radiation model at R(max)"},
        {GeometryRunParams::kSpherical1D, false, true, "R(max)", "Radiation model at R(max)"},
        {GeometryRunParams::kCartesianXY, false, false, "R(max)", "Radiation model at R(max)"},
        {0, false, false, "R(max)", "Radiation model at R(max)"},
        {GeometryRunParams::kPlanar1D, true, true, "X(max)", "Radiation model at X(max)"},
        {GeometryRunParams::kCartesian3D, false, false, "X(max)", "Radiation model at X(max)"},
    };
    // The order of the cases matters. The XY geometry and code 0 show R(max) because the spherical
    // case came before them, while the 3-D geometry shows X(max) because it follows a planar one.
    // Sorting or splitting the table would change the expected captions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometry);
        Params().geometry.geometryType = c.geometry;
        Show();
        EXPECT_EQ(page.m_rMinCheckBox->isEnabled(), c.rminEnabled);
        EXPECT_EQ(page.m_rMaxCheckBox->isEnabled(), c.rmaxEnabled);
        EXPECT_EQ(page.m_rMaxCheckBox->text(), QString::fromLatin1(c.rmaxText));
        EXPECT_EQ(page.m_rMaxButtonGroup->title(), QString::fromLatin1(c.rmaxTitle));
        // The inner side keeps its planar caption in every case, also where the outer one reads
        // R(max).
        EXPECT_EQ(page.m_rMinCheckBox->text(), QStringLiteral("X(min)"));
    }
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Set External Radiation Source Parameters (0-D or 1-D only)"));
}

TEST_F(SetupRadSourcePage, StoredSourceOnADisabledSideStaysOnAndUsable)
{
    // Here the user cannot switch the inner side, but the source is already stored as on. A page
    // that unchecked the box along with disabling it would lose the source on a mere visit.
    Params().geometry.geometryType = GeometryRunParams::kCylindrical1D;
    Sources().rminSourceOn = 1;
    Sources().rminSourceModel = RadSourceRunParams::kVovuroFile;
    Sources().rminVovuroFile = QStringLiteral("flux/vovuro.dat");
    Show();

    EXPECT_TRUE(page.m_rMinCheckBox->isChecked());
    EXPECT_FALSE(page.m_rMinCheckBox->isEnabled());
    // The group follows the check mark and not whether the box can be clicked, so the model and
    // its file stay editable.
    EXPECT_TRUE(page.m_rMinButtonGroup->isEnabled());
    EXPECT_TRUE(page.m_rMinVovuroRadio->isChecked());
    EXPECT_TRUE(Enabled("m_rMinVovuroFileEdit"));
    EXPECT_TRUE(Enabled("m_rMinVovuroBrowseButton"));
    // The table buttons are off because of the chosen radio, not because of the group, which is
    // enabled.
    EXPECT_FALSE(Enabled("m_rMinSetup1TTableBtn"));
    EXPECT_FALSE(Enabled("m_rMinSetup2TTableBtn"));
    EXPECT_EQ(page.m_rMinVovuroFileEdit->text(), QStringLiteral("flux/vovuro.dat"));
    // R-max is off: its group stays disabled.
    EXPECT_FALSE(page.m_rMaxButtonGroup->isEnabled());

    Store();
    EXPECT_EQ(Sources().rminSourceOn, 1);
    EXPECT_EQ(Sources().rminSourceModel, RadSourceRunParams::kVovuroFile);
    EXPECT_EQ(Sources().rminVovuroFile, QStringLiteral("flux/vovuro.dat"));
}

TEST_F(SetupRadSourcePage, ModelRadiosEnableOnlyTheirOwnControls)
{
    Sources().rmaxSourceOn = 1;
    Show();
    const struct {
        const char* radio;
        bool setup1T;
        bool setup2T;
        bool vovuro;
        int model;
    } cases[] = {
        {"m_rMax2TRadio", false, true, false, RadSourceRunParams::kTwoTemperatureTable},
        {"m_rMaxVovuroRadio", false, false, true, RadSourceRunParams::kVovuroFile},
        {"m_rMax1TRadio", true, false, false, RadSourceRunParams::kOneTemperatureTable},
    };
    // A fresh page starts on the 1-T model, so that radio comes last; clicked first, it would
    // change nothing and its case would prove little.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        Click(&page, c.radio);
        EXPECT_EQ(Enabled("m_rMaxSetup1TTableBtn"), c.setup1T);
        EXPECT_EQ(Enabled("m_rMaxSetup2TTableBtn"), c.setup2T);
        EXPECT_EQ(Enabled("m_rMaxVovuroFileEdit"), c.vovuro);
        EXPECT_EQ(Enabled("m_rMaxVovuroBrowseButton"), c.vovuro);
        // Storing on each pass ties the radio just clicked to its model code; a store after the
        // loop would show the last one alone.
        Store();
        EXPECT_EQ(Sources().rmaxSourceModel, c.model);
    }
    // Switching the side off disables its group; the store keeps its model.
    ClickButton(page.m_rMaxCheckBox);
    EXPECT_FALSE(page.m_rMaxButtonGroup->isEnabled());
    Store();
    EXPECT_EQ(Sources().rmaxSourceOn, 0);
    EXPECT_EQ(Sources().rmaxSourceModel, RadSourceRunParams::kOneTemperatureTable);
}

TEST_F(SetupRadSourcePage, SwitchingFromTwoToOneTemperatureKeepsTheTwoTemperatureTable)
{
    Sources().rminSourceOn = 1;
    Sources().rminSourceModel = RadSourceRunParams::kTwoTemperatureTable;
    Sources().rmin2TTable = Rows(3, {{0.0, 100.0, 90.0}, {1.5, 250.0, 200.0}});
    Show();
    // No editor is opened here. The page stores both tables whichever model is chosen, so a user
    // can go back to 2-T and find the two rows again.
    Click(&page, "m_rMin1TRadio");
    Store();
    EXPECT_EQ(Sources().rminSourceModel, RadSourceRunParams::kOneTemperatureTable);
    EXPECT_EQ(Values(Sources().rmin2TTable), (std::vector<std::vector<double>>{{0.0, 100.0, 90.0}, {1.5, 250.0, 200.0}}));
}

TEST_F(SetupRadSourcePage, ModelCodeWithoutARadioIsKeptAndOffersNoControls)
{
    // In an exclusive group Qt does not let the checked radio simply be unchecked. Without this
    // first visit no radio would be left over, and the test would miss a page that keeps showing
    // 1-T for an unknown code.
    Show();  // the 1-T radio is checked from this visit
    Sources().rmaxSourceOn = 1;
    Sources().rmaxSourceModel = 7;
    Show();
    EXPECT_FALSE(page.m_rMax1TRadio->isChecked());
    EXPECT_FALSE(page.m_rMax2TRadio->isChecked());
    EXPECT_FALSE(page.m_rMaxVovuroRadio->isChecked());
    for (const char* control :
         {"m_rMaxSetup1TTableBtn", "m_rMaxSetup2TTableBtn", "m_rMaxVovuroFileEdit", "m_rMaxVovuroBrowseButton"})
        EXPECT_FALSE(Enabled(control)) << control;
    // With no radio checked there is no code to take from the widgets, so the loaded 7 has to be
    // written back unchanged.
    Store();
    EXPECT_EQ(Sources().rmaxSourceModel, 7);
}

TEST_F(SetupRadSourcePage, BrowseReplacesThePathOnlyWhenAFileIsChosen)
{
    Sources().rmaxSourceOn = 1;
    Sources().rmaxSourceModel = RadSourceRunParams::kVovuroFile;
    Sources().rmaxVovuroFile = QStringLiteral("old/flux");
    Show();
    // An empty name is what a cancelled chooser returns; the path already in the edit must stay.
    mainWindow.WillChoose(QString());
    Click(&page, "m_rMaxVovuroBrowseButton");
    EXPECT_EQ(page.m_rMaxVovuroFileEdit->text(), QStringLiteral("old/flux"));
    mainWindow.WillChoose(QStringLiteral("/data/flux/incident_flux"));
    Click(&page, "m_rMaxVovuroBrowseButton");
    EXPECT_EQ(page.m_rMaxVovuroFileEdit->text(), QStringLiteral("/data/flux/incident_flux"));

    ASSERT_EQ(mainWindow.choosers.size(), 2u);
    EXPECT_EQ(mainWindow.choosers[0].kind, "open");
    EXPECT_EQ(mainWindow.choosers[0].caption, QStringLiteral("Select Vovuro Incident Flux File"));
    // The chooser starts in the current directory even though a path is already entered.
    EXPECT_EQ(mainWindow.choosers[0].startDirectory, QStringLiteral("."));
    // Files without an extension are listed too.
    EXPECT_EQ(mainWindow.choosers[0].filter, QStringLiteral("All files (*)"));
    Store();
    EXPECT_EQ(Sources().rmaxVovuroFile, QStringLiteral("/data/flux/incident_flux"));
}

TEST_F(SetupRadSourcePage, ShowAndStoreKeepTheComponent)
{
    RadSourceRunParams& sources = Sources();
    sources.rminSourceOn = 1;
    sources.rminSourceModel = RadSourceRunParams::kTwoTemperatureTable;
    // Thirds and long fractions do not survive being rounded for display, so rows rebuilt from
    // cell text could differ from these. The store has to keep the numbers themselves.
    sources.rmin1TTable = Rows(2, {{0.1, 1.0 / 3.0}, {0.7, 123.456789012}});
    sources.rmin2TTable = Rows(3, {{0.0, 2.0 / 3.0, 0.1}, {2.0, 1e5, 9.87654321e4}});
    sources.rminVovuroFile = QStringLiteral("flux/inner flux.dat");
    // The outer side is off but has a model, a table and a file name, and its 2-T table is left
    // empty; none of this may be lost or filled in because the side is not in use.
    sources.rmaxSourceOn = 0;
    sources.rmaxSourceModel = RadSourceRunParams::kVovuroFile;
    sources.rmax1TTable = Rows(2, {{3.14159265358979, 42.0}});
    sources.rmaxVovuroFile = QStringLiteral("/abs/outer.flux");
    // In the spherical geometry the inner side, which is on, has a disabled check box, so the
    // round trip is tried with and without usable switches.
    for (const int geometry : {GeometryRunParams::kPlanar1D, GeometryRunParams::kSpherical1D,
                               GeometryRunParams::kCylindricalRZ}) {
        SCOPED_TRACE(geometry);
        Params().geometry.geometryType = geometry;
        ExpectShowAndStoreKeep(mainWindow, page, sources);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupRadSourceEditors, EditorsAreCaptionedAndLabelledWithTimesInNanoseconds)
{
    const struct {
        const char* button;
        const char* editor;
        const char* caption;
        QStringList headers;
    } cases[] = {
        {"m_rMinSetup1TTableBtn", "min1t", "Radiation Temperature at R-min", {"Time (ns)", "T-Rad (eV)"}},
        {"m_rMaxSetup1TTableBtn", "max1t", "Radiation Temperature at R-max", {"Time (ns)", "T-Rad (eV)"}},
        {"m_rMinSetup2TTableBtn", "min2t", "Radiation Temperatures at R-min",
         {"Time (ns)", "T-Spectral (eV)", "T-Rad (eV)"}},
        {"m_rMaxSetup2TTableBtn", "max2t", "Radiation Temperatures at R-max",
         {"Time (ns)", "T-Spectral (eV)", "T-Rad (eV)"}},
    };
    Sources().rminSourceOn = 1;
    Sources().rmaxSourceOn = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        // The number of headers decides the model: three columns mean the 2-T table, code 2, and
        // two mean the 1-T table, code 1. It has to match the button of the case, or that button
        // would be disabled.
        const bool twoTemperatures = c.headers.size() == 3;
        Sources().rminSourceModel = twoTemperatures ? 2 : 1;
        Sources().rmaxSourceModel = twoTemperatures ? 2 : 1;
        Show();
        Click(&page, c.button);
        FileReadingTableImpl* editor = Editor(c.editor);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->windowTitle(), QString::fromLatin1(c.caption));
        QTableWidget* grid = Grid(*editor);
        // Ends the test on a mismatch, because the loop below indexes the expected headers by the
        // grid's columns.
        ASSERT_EQ(grid->columnCount(), c.headers.size());
        for (int column = 0; column < grid->columnCount(); ++column)
            EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), c.headers[column]);
        // Asked relative to the editor, so the answer tells whether the button itself is hidden
        // and does not depend on the editor being on screen.
        EXPECT_FALSE(editor->m_copyTableToBtn->isVisibleTo(editor));
        EXPECT_FALSE(editor->m_xVarButtonGroup->isVisibleTo(editor));
    }
}

TEST_F(SetupRadSourceEditors, ExportedDriveTableNamesItsTimesInNanoseconds)
{
    TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "drive.txt").string());
    Sources().rminSourceOn = 1;
    Sources().rmin1TTable = Rows(2, {{1.0, 150.0}});
    Show();
    Click(&page, "m_rMinSetup1TTableBtn");
    // The answer has to be waiting before the export asks for a file name.
    mainWindow.WillChoose(path);
    Editor("min1t")->ExportTableData();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Guards the access to the third line, which holds the time title followed by the editor's
    // caption.
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[2], QByteArray("#  Time (ns)      Radiation Temperature at R-min"));
}

TEST_F(SetupRadSourceEditors, CancelledRowsAreNotStored)
{
    FileReadingTableImpl* editor = OpenRmax2TEditor();
    // Typed over the loaded row without clearing it. Had Cancel handed over the grid, the store
    // below would write times 1 and 2 in place of 0.5.
    TypeRows(*editor, {{"2", "150", "140"}, {"1", "100", "90"}});
    Click(editor, "m_cancelBtn");
    EXPECT_FALSE(editor->isVisible());
    Store();
    EXPECT_EQ(Values(Sources().rmax2TTable), (std::vector<std::vector<double>>{{0.5, 80.0, 70.0}}));
}

TEST_F(SetupRadSourceEditors, RowsConfirmedWithOkAreStoredSortedByTime)
{
    FileReadingTableImpl* editor = OpenRmax2TEditor();
    // Removes the stored row first, so the result consists of the two typed rows alone.
    editor->ClearTable();
    // Entered with the later time first. Sorting moves whole rows, so 100 and 90 stay with time 1,
    // and 150 and 140 with time 2.
    TypeRows(*editor, {{"2", "150", "140"}, {"1", "100", "90"}});
    Click(editor, "m_okBtn");
    EXPECT_FALSE(editor->isVisible());
    Store();
    EXPECT_EQ(Values(Sources().rmax2TTable), (std::vector<std::vector<double>>{{1.0, 100.0, 90.0}, {2.0, 150.0, 140.0}}));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupRadSourceEditors, OnlyTheDriveTemperatureColumnIsRangeChecked)
{
    FileReadingTableImpl* editor = OpenRmax2TEditor();
    editor->ClearTable();
    // 2e6 lies above the limit of 1e+06 for the second column.
    TypeRows(*editor, {{"1", "2e6", "90"}});
    messages.texts.clear();  // the cells' own conversion notes, if any
    Click(editor, "m_okBtn");
    EXPECT_EQ(messages.texts, QStringList{kRangeMessageColumn2});
    // A refused OK keeps the editor open for correction and passes nothing on, so the store that
    // follows still writes the old row.
    EXPECT_TRUE(editor->isVisible());
    Store();
    EXPECT_EQ(Values(Sources().rmax2TTable), (std::vector<std::vector<double>>{{0.5, 80.0, 70.0}}));

    // The brightness temperature keeps the editor's default range.
    messages.texts.clear();
    editor->ClearTable();
    // The same 2e6, now in the third column, is accepted: the limit belongs to one column and not
    // to the whole table.
    TypeRows(*editor, {{"1", "100", "2e6"}});
    Click(editor, "m_okBtn");
    EXPECT_TRUE(messages.texts.isEmpty());
    Store();
    EXPECT_EQ(Values(Sources().rmax2TTable), (std::vector<std::vector<double>>{{1.0, 100.0, 2e6}}));
}

TEST_F(SetupRadSourceEditors, SetupAgainReloadsTheStoredTable)
{
    FileReadingTableImpl* editor = OpenRmax2TEditor();
    // Taken from the cell before typing, so the comparison does not depend on how the editor
    // formats 0.5.
    const QString storedTime = CellText(*editor, 0, 0);
    TypeRows(*editor, {{"9", "9", "9"}, {"8", "8", "8"}});
    // Clicked while the editor is still open with unconfirmed rows, which the reload throws away.
    Click(&page, "m_rMaxSetup2TTableBtn");
    EXPECT_EQ(CellText(*editor, 0, 0), storedTime);
    // The second typed row must be gone as well; overwriting just the first row would leave time 8
    // here. Qt treats a null and an empty string as equal.
    EXPECT_EQ(CellText(*editor, 1, 0), QString());
    EXPECT_EQ(editor->CompleteRows(), (std::vector<std::vector<double>>{{0.5, 80.0, 70.0}}));
}

TEST_F(SetupRadSourceEditors, LeavingThePageClosesItsEditors)
{
    Sources().rminSourceOn = 1;
    Sources().rmaxSourceOn = 1;
    // The inner side keeps its default 1-T model, so one editor of each kind is open when the page
    // is left.
    Sources().rmaxSourceModel = RadSourceRunParams::kTwoTemperatureTable;
    Show();
    Click(&page, "m_rMinSetup1TTableBtn");
    Click(&page, "m_rMaxSetup2TTableBtn");
    ASSERT_TRUE(Editor("min1t")->isVisible());
    ASSERT_TRUE(Editor("max2t")->isVisible());
    // Typed but not confirmed with OK, so neither the store nor the closing may take it over.
    TypeRows(*Editor("min1t"), {{"1", "100"}});

    ASSERT_EQ(page.StorePageParams(false), 0);
    page.hide();
    // Includes the two editors that were not opened, which must not appear on leaving either.
    for (const char* name : {"min1t", "max1t", "min2t", "max2t"})
        EXPECT_FALSE(Editor(name)->isVisible()) << name;
    // Nothing typed there was applied.
    EXPECT_TRUE(Sources().rmin1TTable.HasNoRows());
}

}  // namespace
}  // namespace didevod::test
