/*
 * Tests the Geometry page of the setup window from its first show to the stored parameters. A
 * fixture prepares the parameter set and a fake hydro file, Show makes the page read the file and
 * load its controls, the test clicks or types, and StorePageParams checks the controls and writes
 * them back. Parameters therefore have to be set before Show. Much of the checking concerns stored
 * values that the page cannot display or currently hides: they must survive a store until the user
 * makes a choice that replaces them.
 */
#include "setup/geometry_params_wgt_impl.h"
#include "tests/setup/page_harness.h"
#include "tests/support/temp_dir.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Both texts appear as the second item of the transformation list, after "None", and both are
// stored as id 1. What a stored 1 means thus depends on the geometry beside it.
const QString kRepeat = QStringLiteral("Repeat disk sector about z-axis");
const QString kReduce = QStringLiteral("Reduce 2-D cylindrical R-Z to 1-D spherical");

// A Geometry page over a simulation file whose dimensions and format the
// test sets; the file is read by the page's first show.
struct GeometryFixture {
    explicit GeometryFixture(int numDimensions, int fileFormat = SimTypeRunParams::kExodus)
    {
        mainWindow.Params().simType.hydroFileName = QStringLiteral("run.exo");
        mainWindow.Params().simType.fileFormatId = fileFormat;
        mainWindow.hydroFile.numDimensions = numDimensions;
    }

    // Returns the page's own result: 0 once it is loaded, or the status of a failed read of the
    // hydro file.
    int Show() { return mainWindow.ShowAsHost(page); }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(&page, name); }
    QComboBox* Transformation() { return Child<QComboBox>(&page, "m_transformationComboBox"); }
    // Asks whether the widget would be visible if the page were, so the answer does not depend on
    // the state of windows above the page. A widget inside a hidden group box counts as not shown.
    bool Shown(const char* name) { return Child<QWidget>(&page, name)->isVisibleTo(&page); }
    const GeometryRunParams& Stored() { return mainWindow.Params().geometry; }

    FakeMainWindow mainWindow;
    PageMessages messages;
    GeometryParamsWgtImpl page{nullptr, mainWindow};
};

TEST(SetupGeometryShow, OnlyTheGroupOfTheFilesDimensionsCanBePicked)
{
    const struct Case {
        int dimensions;
        bool oneD, twoD, threeD;
    } cases[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimensions);
        GeometryFixture f(c.dimensions);
        ASSERT_EQ(f.Show(), 0);
        EXPECT_FALSE(f.page.isHidden());
        EXPECT_EQ(f.Edit("m_numDimensionsEdit")->text(), QString::number(c.dimensions));
        EXPECT_EQ(Child<QGroupBox>(&f.page, "m_1dGeomButtonGroup")->isEnabled(), c.oneD);
        EXPECT_EQ(Child<QGroupBox>(&f.page, "m_2dGeomButtonGroup")->isEnabled(), c.twoD);
        EXPECT_EQ(Child<QGroupBox>(&f.page, "m_3dGeomButtonGroup")->isEnabled(), c.threeD);
        // These two choices stay disabled even for a file of two dimensions, where the group
        // around them is enabled.
        EXPECT_FALSE(Child<QRadioButton>(&f.page, "m_2dCylRPhiRadioButton")->isEnabled());
        EXPECT_FALSE(Child<QRadioButton>(&f.page, "m_2dSphRThetaRadioButton")->isEnabled());
        // The read refreshes the page from inside the show, and that second pass must not read the
        // file again.
        EXPECT_EQ(f.mainWindow.Count("ReadHydroFile"), 1);
    }
}

TEST(SetupGeometryShow, AStoredCodeOfAnotherGroupLeavesNoEnabledChoiceAndIsKept)
{
    GeometryFixture f(1);
    // A two-dimensional code in a file of one dimension: no radio button of the enabled group
    // matches it. The store then has no choice to write and must leave the code alone instead of
    // putting 0 there.
    f.mainWindow.Params().geometry.geometryType = GeometryRunParams::kCartesianXY;
    ASSERT_EQ(f.Show(), 0);
    for (const char* radio : {"m_1dPlanarRadioButton", "m_1dCylRadioButton", "m_1dSphRadioButton"})
        EXPECT_FALSE(Child<QRadioButton>(&f.page, radio)->isChecked()) << radio;
    ASSERT_EQ(f.page.StorePageParams(false), 0);
    EXPECT_EQ(f.Stored().geometryType, GeometryRunParams::kCartesianXY);
}

// A choice checked for an earlier workspace is not this workspace's choice.
TEST(SetupGeometryShow, AChoiceLeftFromAnEarlierWorkspaceIsCleared)
{
    GeometryFixture f(1);
    f.mainWindow.Params().geometry.geometryType = GeometryRunParams::kSpherical1D;
    // The first show checks the spherical button, which gives the second show something to clear.
    // In Qt the checked button of an exclusive group ignores a plain setChecked(false), so a page
    // that merely skips checking, or unchecks that way, would carry the old choice into the store.
    ASSERT_EQ(f.Show(), 0);
    f.mainWindow.Params().geometry.geometryType = 0;
    ASSERT_EQ(f.Show(), 0);
    EXPECT_FALSE(Child<QRadioButton>(&f.page, "m_1dSphRadioButton")->isChecked());
    ASSERT_EQ(f.page.StorePageParams(false), 0);
    EXPECT_EQ(f.Stored().geometryType, 0);
}

TEST(SetupGeometryShow, AFileThatCannotBeReadLeavesThePageUnloadedAndHidden)
{
    GeometryFixture f(2);
    // The status of the failed read comes back unchanged from Show. The valid stored code beside
    // it would check a radio button if the page were loaded all the same.
    f.mainWindow.hydroFile.result = 3;
    f.mainWindow.Params().geometry.geometryType = GeometryRunParams::kCartesianXY;
    EXPECT_EQ(f.Show(), 3);
    EXPECT_TRUE(f.page.isHidden());
    EXPECT_FALSE(Child<QRadioButton>(&f.page, "m_2dCartXYRadioButton")->isChecked());
    EXPECT_EQ(f.messages.texts, QStringList{QStringLiteral("Unable to read the hydro file \nrun.exo")});
}

// The first read refreshes the page from inside its own show: loading twice
// gives what loading once gives.
TEST(SetupGeometryShow, TheReadsRefreshLoadsThePageAsASingleLoadDoes)
{
    GeometryFixture reentered(2);
    GeometryFixture once(2);
    // Replaces the refresh with one that does nothing, so this page is loaded once while the other
    // is loaded twice.
    once.mainWindow.hydroFile.refresh = [] {};
    for (GeometryFixture* f : {&reentered, &once}) {
        GeometryRunParams& params = f->mainWindow.Params().geometry;
        params.geometryType = GeometryRunParams::kCartesianXY;
        params.transformationId = 1;
        params.numRepeatingSectors = 12;
        // The second pair of bounds belongs to the Z rows. A value other than the default shows
        // that the loaded text comes from the parameters.
        params.bound2Min = -2.5e-3;
        ASSERT_EQ(f->Show(), 0);
    }
    for (const char* edit : {"m_numDimensionsEdit", "m_numSectorsEdit", "m_InfExtEdit_ZMin", "m_InfExtEdit_ZMax"})
        EXPECT_EQ(reentered.Edit(edit)->text(), once.Edit(edit)->text()) << edit;
    EXPECT_EQ(reentered.Transformation()->currentText(), kRepeat);
    EXPECT_EQ(once.Transformation()->currentText(), kRepeat);
    // A second load that added its items without emptying the list first would leave four.
    EXPECT_EQ(reentered.Transformation()->count(), 2);
    EXPECT_TRUE(reentered.Shown("m_numSectorsEdit"));
    EXPECT_TRUE(once.Shown("m_numSectorsEdit"));
    EXPECT_EQ(reentered.Edit("m_numSectorsEdit")->text(), QStringLiteral("12"));
}

// Which rows each geometry shows, clicked by the user in a file of its
// dimensions.
TEST(SetupGeometryVisibility, EachGeometryShowsItsBoundsAndTransformationRows)
{
    const struct Case {
        int dimensions;
        const char* radio;
        // The sector row is expected hidden in all six cases, because right after the pick the
        // list still stands on "None"; the row's appearance is checked further down, once a
        // transformation is chosen.
        bool special, sectors, yRows, zRows, bounds;
        const char* offered;  // the transformation other than "None"
    } cases[] = {
        {1, "m_1dPlanarRadioButton", false, false, true, true, true, nullptr},
        {1, "m_1dCylRadioButton", false, false, false, true, true, nullptr},
        {1, "m_1dSphRadioButton", false, false, false, false, false, nullptr},
        {2, "m_2dCartXYRadioButton", true, false, false, true, true, "Repeat disk sector about z-axis"},
        {2, "m_2dCylRZRadioButton", true, false, false, false, false, "Reduce 2-D cylindrical R-Z to 1-D spherical"},
        {3, "m_3dCartXYZRadioButton", true, false, false, false, false, "Repeat disk sector about z-axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        GeometryFixture f(c.dimensions);
        ASSERT_EQ(f.Show(), 0);
        Click(&f.page, c.radio);
        EXPECT_EQ(f.Shown("m_specialParamsGroupBox"), c.special);
        EXPECT_EQ(f.Shown("m_numSectorsEdit"), c.sectors);
        EXPECT_EQ(f.Shown("m_numDiskSectorsLabel"), c.sectors);
        EXPECT_EQ(f.Shown("m_compBoundsGroupBox"), c.bounds);
        // With the group hidden its rows count as hidden whatever their own state is, so they are
        // compared just where the group shows. The 1-D cylinder is the case that tells the rows
        // apart: Z shown, Y hidden.
        if (c.bounds) {
            EXPECT_EQ(f.Shown("m_InfExtEdit_YMin"), c.yRows);
            EXPECT_EQ(f.Shown("m_InfExtLabel_YMax"), c.yRows);
            EXPECT_EQ(f.Shown("m_InfExtEdit_ZMin"), c.zRows);
            EXPECT_EQ(f.Shown("m_InfExtLabel_ZMax"), c.zRows);
        }
        if (c.offered != nullptr) {
            EXPECT_EQ(f.Transformation()->count(), 2);
            EXPECT_EQ(f.Transformation()->itemText(0), QStringLiteral("None"));
            EXPECT_EQ(f.Transformation()->itemText(1), QString::fromLatin1(c.offered));
            // Choosing the offered item and then "None" checks both directions. The sector row
            // must follow the repetition alone: the reduction to 1-D spherical is also a second
            // item but has no sectors to count.
            ChooseItem(f.Transformation(), QString::fromLatin1(c.offered));
            EXPECT_EQ(f.Shown("m_numSectorsEdit"), QString::fromLatin1(c.offered) == kRepeat);
            ChooseItem(f.Transformation(), QStringLiteral("None"));
            EXPECT_FALSE(f.Shown("m_numSectorsEdit"));
        }
    }
}

TEST(SetupGeometryVisibility, ParticleFilesNeverShowTheSpecialParametersAndGoOnToMaterials)
{
    for (int format : {SimTypeRunParams::kLsp, SimTypeRunParams::kLsp2}) {
        SCOPED_TRACE(format);
        GeometryFixture f(2, format);
        // Stored before the show, so the group is checked once on loading and once more after the
        // click on R-Z, which go through different paths. Both geometries would show the group for
        // an Exodus file.
        f.mainWindow.Params().geometry.geometryType = GeometryRunParams::kCartesianXY;
        ASSERT_EQ(f.Show(), 0);
        EXPECT_FALSE(f.Shown("m_specialParamsGroupBox"));
        Click(&f.page, "m_2dCylRZRadioButton");
        EXPECT_FALSE(f.Shown("m_specialParamsGroupBox"));
        // Drops what the show recorded, so that the comparison below sees the click alone.
        f.mainWindow.calls.clear();
        Click(&f.page, "m_nextButton");
        EXPECT_EQ(f.mainWindow.calls, std::vector<std::string>{"OnMaterialsBtn"});
    }
}

TEST(SetupGeometryNavigation, TheButtonsLeadToTheirPages)
{
    GeometryFixture f(2);
    ASSERT_EQ(f.Show(), 0);
    f.mainWindow.calls.clear();
    Click(&f.page, "m_nextButton");
    Click(&f.page, "m_backButton");
    Click(&f.page, "m_helpButton");
    EXPECT_EQ(f.mainWindow.calls,
              (std::vector<std::string>{"OnPlasmaParamsBtn", "OnSimTypeBtn", "help setup/geometry.html"}));
}

// What the user picks and types, then a store: the result and message, or
// what the parameter set holds. Bound texts of nullptr keep the shown ones.
TEST(SetupGeometryStore, ChoicesAndTextsAreCheckedAndStored)
{
    // The expected parameters in the order of the rows below. For example {4, 1, 8, -100, 100,
    // -100, 100} is geometry code 4 with transformation 1, eight sectors and untouched bounds.
    struct Stored {
        int code, transformation, sectors;
        double yMin, yMax, zMin, zMax;
    };
    const struct Case {
        const char* name;
        int dimensions;
        // Put into the parameters before the show. A radio button that selects a different 2-D or
        // 3-D geometry resets the sectors to one, so this code decides whether a click counts as a
        // change.
        int storedCode;
        // Shows what keeps or resets a count: 24 survives when nothing is picked and 7 survives a
        // 1-D pick, but 5 becomes 1 when code 4 is changed to R-Z.
        int storedSectors;
        // nullptr leaves the geometry as loaded; the same holds for the transformations and the
        // sectors.
        const char* radio;
        const char* transformations;  // items chosen in turn, '|' between them
        const char* sectors;
        // In the order Y(min), Y(max), Z(min), Z(max). Both texts of a pair are converted before
        // they are compared, so "5" with "abc" reports the conversion and not the order. The
        // maximum must be strictly greater: "0" with "0" is refused.
        const char* bounds[4];
        // nullptr means that the store must succeed without a message.
        const char* message;
        // Not used in a case with a message, where the expected values are built from the stored
        // columns instead.
        Stored stored;
    } cases[] = {
        {"repeated 2-D sectors", 2, 1, 1, "m_2dCartXYRadioButton", "Repeat disk sector about z-axis", "8",
         {}, nullptr, {4, 1, 8, -100, 100, -100, 100}},
        {"None after Repeat stores one sector", 2, 1, 1, "m_2dCartXYRadioButton",
         "Repeat disk sector about z-axis|None", "8", {}, nullptr, {4, 0, 1, -100, 100, -100, 100}},
        {"a count stored beside None is kept", 2, 4, 24, nullptr, nullptr, nullptr, {}, nullptr,
         {4, 0, 24, -100, 100, -100, 100}},
        // An empty count stores 0, and 0 is kept: the run takes it as one sector.
        {"an empty sector count", 2, 1, 1, "m_2dCartXYRadioButton", "Repeat disk sector about z-axis", "",
         {}, nullptr, {4, 1, 0, -100, 100, -100, 100}},
        {"no sectors", 3, 0, 1, "m_3dCartXYZRadioButton", "Repeat disk sector about z-axis", "0", {}, nullptr,
         {8, 1, 0, -100, 100, -100, 100}},
        {"a stored count of 0 shown with its repetition", 2, 4, 0, nullptr, "Repeat disk sector about z-axis",
         nullptr, {}, nullptr, {4, 1, 0, -100, 100, -100, 100}},

        {"repeated 3-D sectors", 3, 0, 1, "m_3dCartXYZRadioButton", "Repeat disk sector about z-axis", "1000",
         {}, nullptr, {8, 1, 1000, -100, 100, -100, 100}},
        {"R-Z reduced to spherical keeps one sector", 2, 4, 5, "m_2dCylRZRadioButton",
         "Reduce 2-D cylindrical R-Z to 1-D spherical", nullptr, {}, nullptr, {5, 1, 1, -100, 100, -100, 100}},
        {"a 1-D choice leaves the transformation", 1, 0, 7, "m_1dPlanarRadioButton", nullptr, nullptr,
         {"-0.5", "0.5", "-2e-3", "3e-3"}, nullptr, {1, 0, 7, -0.5, 0.5, -2e-3, 3e-3}},
        {"equal Y bounds", 1, 1, 1, nullptr, nullptr, nullptr, {"0", "0", nullptr, nullptr},
         "Maximum value for Y bounds must be > minimum value.\n\nAdjust either the minimum or maximum value.",
         {1, 0, 1, -100, 100, -100, 100}},
        {"Y(max) not a number is read before the comparison", 1, 1, 1, nullptr, nullptr, nullptr,
         {"5", "abc", nullptr, nullptr}, "Problem Converting Value to a Double\n\nAt Label:  Y(max):",
         {1, 0, 1, -100, 100, -100, 100}},
        {"decreasing Z bounds", 1, 2, 1, nullptr, nullptr, nullptr, {nullptr, nullptr, "1", "-1"},
         "Maximum value for Z bounds must be > minimum value.\n\nAdjust either the minimum or maximum value.",
         {2, 0, 1, -100, 100, -100, 100}},
        {"hidden bounds are still checked", 2, 5, 1, nullptr, nullptr, nullptr, {nullptr, nullptr, nullptr, "2e20"},
         "Value out of range.\n\nAt Label:  Z(max):\n\nAllowable range =  [ -1e+20 , 1e+20 ]",
         {5, 0, 1, -100, 100, -100, 100}},
    };
    // Must stay in the order of the bounds column, since one index runs over both.
    const char* const boundEdits[] = {"m_InfExtEdit_YMin", "m_InfExtEdit_YMax", "m_InfExtEdit_ZMin",
                                      "m_InfExtEdit_ZMax"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryFixture f(c.dimensions);
        f.mainWindow.Params().geometry.geometryType = c.storedCode;
        f.mainWindow.Params().geometry.numRepeatingSectors = c.storedSectors;
        ASSERT_EQ(f.Show(), 0);
        if (c.radio != nullptr)
            Click(&f.page, c.radio);
        // Chosen after the radio button, because the geometry decides which items the list offers.
        if (c.transformations != nullptr)
            for (const QString& item : QString::fromLatin1(c.transformations).split(QLatin1Char('|')))
                ChooseItem(f.Transformation(), item);
        // Typed after the last transformation. In the case that ends on "None" the 8 therefore
        // goes into a row that is already hidden, and the store must still write 1.
        if (c.sectors != nullptr)
            TypeInto(&f.page, "m_numSectorsEdit", QString::fromLatin1(c.sectors));
        for (int i = 0; i < 4; ++i)
            if (c.bounds[i] != nullptr)
                f.Edit(boundEdits[i])->setText(QString::fromLatin1(c.bounds[i]));

        // The result is 1 for refused input and 0 for a store that went through.
        EXPECT_EQ(f.page.StorePageParams(false), c.message != nullptr ? 1 : 0);
        // One message at most: the first bad value ends the checking, so a second complaint about
        // the same bounds would fail here.
        EXPECT_EQ(f.messages.texts, c.message != nullptr ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        // A refused store must change nothing, not even the values that passed their checks before
        // the bad one. So the code and count are those set before the show, and the rest are the
        // defaults: transformation 0 and bounds of -100 and 100.
        const Stored expected = c.message != nullptr
                                    ? Stored{c.storedCode, 0, c.storedSectors, -100, 100, -100, 100}
                                    : c.stored;
        EXPECT_EQ(f.Stored().geometryType, expected.code);
        EXPECT_EQ(f.Stored().transformationId, expected.transformation);
        EXPECT_EQ(f.Stored().numRepeatingSectors, expected.sectors);
        // Exact comparison is meant: a text such as "-2e-3" has to be converted to the same double
        // as the literal.
        EXPECT_EQ(f.Stored().bound1Min, expected.yMin);
        EXPECT_EQ(f.Stored().bound1Max, expected.yMax);
        EXPECT_EQ(f.Stored().bound2Min, expected.zMin);
        EXPECT_EQ(f.Stored().bound2Max, expected.zMax);
    }
}

// A transformation code the list does not offer selects no item; the store
// writes it back rather than an item index of -1.
TEST(SetupGeometryStore, AStoredTransformationOutsideTheListIsKept)
{
    GeometryFixture f(2);
    f.mainWindow.Params().geometry.geometryType = GeometryRunParams::kCylindricalRZ;
    f.mainWindow.Params().geometry.transformationId = 5;
    ASSERT_EQ(f.Show(), 0);
    EXPECT_EQ(f.Transformation()->currentIndex(), -1);
    ASSERT_EQ(f.page.StorePageParams(false), 0);
    EXPECT_EQ(f.Stored().transformationId, 5);
    // Once the user picks an offered item, its index of 1 replaces the kept 5.
    ChooseItem(f.Transformation(), kReduce);
    ASSERT_EQ(f.page.StorePageParams(false), 0);
    EXPECT_EQ(f.Stored().transformationId, 1);
}

// The run repeats sectors by their count, whatever the transformation:
// a stored count the page hides stays until the user changes the
// transformation or the geometry.
TEST(SetupGeometryStore, AHiddenSectorCountStaysUntilTheUserChoosesOtherwise)
{
    const struct Case {
        const char* name;
        const char* radio;
        // Also decides the starting state: a case that names a transformation begins with the
        // repetition on, so that choosing "None" is a real change.
        const char* transformation;
        int sectors;
    } cases[] = {
        {"nothing chosen", nullptr, nullptr, 4},
        {"the stored geometry picked again", "m_2dCartXYRadioButton", nullptr, 4},
        {"repetition turned off", nullptr, "None", 1},
        {"another geometry", "m_2dCylRZRadioButton", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryFixture f(2);
        GeometryRunParams& params = f.mainWindow.Params().geometry;
        params.geometryType = GeometryRunParams::kCartesianXY;
        params.transformationId = c.transformation != nullptr ? 1 : 0;
        params.numRepeatingSectors = 4;
        ASSERT_EQ(f.Show(), 0);
        // The count of 4 is displayed just in the case that starts with repetition; in the others
        // it sits in the parameters unseen.
        EXPECT_EQ(f.Shown("m_numSectorsEdit"), c.transformation != nullptr);
        // Clicking the geometry that is already stored is no change and keeps the 4, while moving
        // to R-Z drops it to 1. A page that reset the count on any click would fail the second
        // case.
        if (c.radio != nullptr)
            Click(&f.page, c.radio);
        if (c.transformation != nullptr)
            ChooseItem(f.Transformation(), QString::fromLatin1(c.transformation));
        ASSERT_EQ(f.page.StorePageParams(false), 0);
        EXPECT_EQ(f.Stored().numRepeatingSectors, c.sectors);
    }
}

// A code outside 1 to 8 checks nothing and stays stored; the group of the
// file's dimensions still takes the user's pick.
TEST(SetupGeometryStore, AStoredCodeOutsideTheTableIsKeptUntilTheUserPicks)
{
    GeometryFixture f(3);
    // The table of geometries ends at 8, so the page must not look this code up as it would a
    // known one.
    f.mainWindow.Params().geometry.geometryType = 11;
    ASSERT_EQ(f.Show(), 0);
    EXPECT_FALSE(Child<QRadioButton>(&f.page, "m_3dCartXYZRadioButton")->isChecked());
    // With no geometry recognised there is nothing to say which bounds apply, and the group stays
    // hidden.
    EXPECT_FALSE(f.Shown("m_compBoundsGroupBox"));
    ASSERT_EQ(f.page.StorePageParams(false), 0);
    EXPECT_EQ(f.Stored().geometryType, 11);
    Click(&f.page, "m_3dCartXYZRadioButton");
    ASSERT_EQ(f.page.StorePageParams(false), 0);
    EXPECT_EQ(f.Stored().geometryType, GeometryRunParams::kCartesian3D);
}

TEST(SetupGeometryStore, AGeometryWithAllItsValuesSurvivesTheRoundTrips)
{
    // Declared before the fixture and so destroyed after it: the directory outlives the window
    // that saved into it.
    TempDir temp;
    GeometryFixture f(2);
    GeometryRunParams& params = f.mainWindow.Params().geometry;
    params.geometryType = GeometryRunParams::kCylindricalRZ;
    // Equal to the dimensions of the fixture's file, so that reading the file does not change it.
    params.numDimensions = 2;
    params.transformationId = 1;
    // R-Z hides the bounds, so values other than the defaults check that hidden fields also come
    // through unaltered.
    params.bound1Min = -1e-3;
    params.bound1Max = 2e-3;
    params.bound2Min = -5;
    params.bound2Max = 5;
    ExpectShowAndStoreKeep(f.mainWindow, f.page, params);

    // Taken before the workspace is saved and reopened, as the text that the reopened parameters
    // must reproduce.
    const std::string written = WrittenText(params);
    SaveAndReopen(f.mainWindow, QString::fromStdString((temp.path() / "geometry.spw").string()));
    // Makes the second show start as it does for a newly opened workspace, whose hydro file has
    // yet to be read.
    f.mainWindow.hydroFileRead = false;
    ExpectShowAndStoreKeep(f.mainWindow, f.page, f.mainWindow.Params().geometry);
    EXPECT_EQ(WrittenText(f.mainWindow.Params().geometry), written);
    EXPECT_TRUE(f.messages.texts.isEmpty());
}

}  // namespace
}  // namespace didevod::test
