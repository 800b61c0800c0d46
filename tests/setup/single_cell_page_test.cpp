/*
 * Drives the Single Cell page through its named child widgets against a fake main window and
 * checks what it shows, accepts and stores. A round goes from the parameter set into the boxes
 * when the page is shown, and back through StorePageParams(false), whose result is the error
 * count. After it the tests compare the collected messages, the focus and the cell in
 * mainWindow.Params().singleCell. Showing has to come before typing, because it fills the boxes
 * from the cell. The fixture serves tests that need one page on defaults, while the table and
 * locale tests build their own window and page.
 */
#include "setup/single_cell_params_wgt_impl.h"
#include "tests/setup/page_harness.h"
#include "tests/support/temp_dir.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <optional>

namespace didevod::test {
namespace {

// The same text is expected whichever box fails, so the tests tell the boxes apart by focus.
const QString kNumberWarning = QStringLiteral("Please enter a number > 0.");

// A Single Cell page on a fresh workspace, shown as the host shows it.
class SingleCellPage : public testing::Test {
protected:
    // The body runs after all members are built, so the window and page declared further down are
    // ready here.
    SingleCellPage() { mainWindow.ShowAsHost(page); }

    QString Text(const char* editName) { return Child<QLineEdit>(&page, editName)->text(); }

    // Keep this order: page takes mainWindow by reference, so the window has to be built before it
    // and destroyed after it.
    FakeMainWindow mainWindow;
    PageMessages messages;
    SingleCellParamsWgtImpl page{nullptr, mainWindow};
};

using SetupSingleCellPage = SingleCellPage;

TEST_F(SetupSingleCellPage, ANewWorkspaceShowsTheCellsDefaults)
{
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Set Parameters for 0-D Plasma"));
    EXPECT_EQ(Child<QGroupBox>(&page, "groupBox2")->title(), QStringLiteral("Parameters for Single Cell Plasma"));
    EXPECT_EQ(Child<QLabel>(&page, "textLabel1")->text(), QStringLiteral("Temperature:"));
    EXPECT_EQ(Child<QLabel>(&page, "textLabel1_2")->text(), QStringLiteral("Mass Density:"));
    EXPECT_EQ(Child<QLabel>(&page, "textLabel1_3")->text(), QStringLiteral("Areal Mass:"));
    EXPECT_EQ(Text("m_temperatureEdit"), QStringLiteral("10"));
    EXPECT_EQ(Text("m_densityEdit"), QStringLiteral("0.01"));
    // The double is written in general format, which gives the exponent two digits.
    EXPECT_EQ(Text("m_charSizeEdit"), QStringLiteral("1e-05"));
    EXPECT_EQ(Child<QComboBox>(&page, "m_tempUnitsCombo")->currentText(), QStringLiteral("eV"));
    EXPECT_EQ(Child<QComboBox>(&page, "m_densityUnitsCombo")->currentText(), QStringLiteral("g/cm^3"));
    EXPECT_EQ(Child<QComboBox>(&page, "m_sizeCombo")->currentText(), QStringLiteral("g/cm^2"));
    // isVisibleTo() asks whether the button would show if the page did, so the result does not
    // depend on the page being on screen.
    EXPECT_TRUE(Child<QPushButton>(&page, "m_backButton")->isVisibleTo(&page));
}

// Texts typed into the three boxes (nullptr keeps the shown one) and unit
// items chosen, then the page stored: the error count, the message, the box
// that takes the focus with its text selected, and what the cell holds.
TEST(SetupSingleCellCheck, EachBoxMustHoldANumberItsFieldAccepts)
{
    // The units are item indexes of the combo boxes, not conversion factors: choosing KeV, kg/m^3
    // and Mg/m^2 stores 2, 1 and 2.
    struct Stored {
        double temperature, density, arealMass;
        int temperatureUnit, densityUnit, arealMassUnit;
    };
    // Expected after each failing case as well, because a refused page must leave the cell as it
    // was. Temperature unit 1 is the eV item.
    const Stored defaults{10.0, 0.01, 1e-05, 1, 0, 0};
    // Typed characters that the validator refuses are dropped one by one, so "-5" arrives as 5 and
    // "1,000" as 1000, and both are stored without an error.
    const struct Case {
        const char* name;
        const char* temperature;
        const char* density;
        const char* arealMass;
        // Separated by '|' in the order temperature, density, areal mass.
        const char* typedUnits;  // item texts chosen in the three unit boxes, or nullptr
        int result;
        // nullptr when the store succeeds, which skips the focus check.
        const char* focused;  // the box that failed
        Stored stored;
    } cases[] = {
        {"a temperature of 0", "0", nullptr, nullptr, nullptr, 1, "m_temperatureEdit", defaults},
        {"an empty density", nullptr, "", nullptr, nullptr, 1, "m_densityEdit", defaults},
        {"the temperature is checked first", "0", "", nullptr, nullptr, 1, "m_temperatureEdit", defaults},
        {"a lone decimal point", nullptr, ".", nullptr, nullptr, 1, "m_densityEdit", defaults},
        {"an areal mass of 0", nullptr, nullptr, "0", nullptr, 0, nullptr, {10.0, 0.01, 0.0, 1, 0, 0}},
        {"an exponent", "1e3", "2.5E-2", "3e-4", nullptr, 0, nullptr, {1000.0, 0.025, 3e-4, 1, 0, 0}},
        {"a minus sign cannot be typed", "-5", nullptr, nullptr, nullptr, 0, nullptr, {5.0, 0.01, 1e-05, 1, 0, 0}},
        {"a group separator cannot be typed", nullptr, nullptr, "1,000", nullptr, 0, nullptr,
         {10.0, 0.01, 1000.0, 1, 0, 0}},
        {"units are stored by their item", "2", "3", "4", "KeV|kg/m^3|Mg/m^2", 0, nullptr, {2.0, 3.0, 4.0, 2, 1, 2}},
        {"units are not taken after a failure", "0", nullptr, nullptr, "deg-K|Mg/m^3|kg/m^2", 1, "m_temperatureEdit",
         defaults},
    };
    // Each case gets its own window and page, so a value stored by one case cannot pass for the
    // result of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMainWindow mainWindow;
        PageMessages messages;
        SingleCellParamsWgtImpl page(nullptr, mainWindow);
        mainWindow.ShowAsHost(page);
        const char* edits[] = {"m_temperatureEdit", "m_densityEdit", "m_charSizeEdit"};
        const char* texts[] = {c.temperature, c.density, c.arealMass};
        for (int i = 0; i < 3; ++i) {
            // nullptr and "" differ: the first leaves the default in place, the second empties the
            // box and makes the check fail.
            if (texts[i] != nullptr)
                TypeInto(&page, edits[i], QString::fromLatin1(texts[i]));
        }
        if (c.typedUnits != nullptr) {
            const QStringList units = QString::fromLatin1(c.typedUnits).split(QLatin1Char('|'));
            const char* boxes[] = {"m_tempUnitsCombo", "m_densityUnitsCombo", "m_sizeCombo"};
            for (int i = 0; i < 3; ++i) {
                auto* box = Child<QComboBox>(&page, boxes[i]);
                // findText() gives -1 for a text that is not in the box, which would clear the
                // selection, so the table must spell the items exactly.
                box->setCurrentIndex(box->findText(units[i]));
            }
        }

        // Checking stops at the first bad box: with temperature "0" and an empty density the count
        // is 1, not 2.
        EXPECT_EQ(page.StorePageParams(false), c.result);
        EXPECT_EQ(messages.texts, c.result > 0 ? QStringList{kNumberWarning} : QStringList{});
        if (c.focused != nullptr) {
            auto* failed = Child<QLineEdit>(&page, c.focused);
            EXPECT_EQ(page.focusWidget(), failed);
            // With the whole text selected, the user's next keystroke replaces the refused value.
            EXPECT_EQ(failed->selectedText(), failed->text());
        }
        const SingleCellRunParams& cell = mainWindow.Params().singleCell;
        // Exact comparison works because the typed text and the literal in the table convert to
        // the same nearest double, as "2.5E-2" and 0.025 do.
        EXPECT_EQ(cell.uniformTemperature, c.stored.temperature);
        EXPECT_EQ(cell.uniformDensity, c.stored.density);
        EXPECT_EQ(cell.characteristicSize, c.stored.arealMass);
        EXPECT_EQ(cell.temperatureUnit, c.stored.temperatureUnit);
        EXPECT_EQ(cell.densityUnit, c.stored.densityUnit);
        EXPECT_EQ(cell.sizeUnit, c.stored.arealMassUnit);
    }
}

// A text that reaches a box without being typed (pasted past the validator,
// or set by code) must fail the check rather than be stored as 0.
TEST_F(SetupSingleCellPage, ATextTheFieldDoesNotAcceptIsRefusedHoweverItGotThere)
{
    // In turn a group separator, a decimal comma, no number at all, and a number too large for a
    // double.
    for (const char* text : {"1,000", "1,5", "abc", "1e999"}) {
        SCOPED_TRACE(text);
        messages.texts.clear();
        // Reloads the boxes from the cell, so the bad text of the previous round is gone.
        page.ShowPage();
        // setText() bypasses the validator, unlike typing, so only the check made on storing can
        // refuse the text.
        Child<QLineEdit>(&page, "m_charSizeEdit")->setText(QString::fromLatin1(text));
        EXPECT_EQ(page.StorePageParams(false), 1);
        EXPECT_EQ(messages.texts, QStringList{kNumberWarning});
        EXPECT_EQ(page.focusWidget(), Child<QLineEdit>(&page, "m_charSizeEdit"));
        EXPECT_EQ(mainWindow.Params().singleCell.characteristicSize, 1e-05);
    }
}

// Numbers are written with a decimal point whatever the user's locale, as
// the workspace file writes them.
TEST(SetupSingleCellLocale, ADecimalPointIsReadInAnyLocale)
{
    // A default-constructed QLocale copies the current default, which is put back at the end.
    const QLocale previous;
    // German writes the decimal separator as a comma, so reading by locale would misread "2.5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        FakeMainWindow mainWindow;
        PageMessages messages;
        SingleCellParamsWgtImpl page(nullptr, mainWindow);
        mainWindow.ShowAsHost(page);
        TypeInto(&page, "m_temperatureEdit", QStringLiteral("2.5"));
        TypeInto(&page, "m_densityEdit", QStringLiteral("1,5"));  // the comma is refused as it is typed
        EXPECT_EQ(page.StorePageParams(false), 0);
        EXPECT_EQ(mainWindow.Params().singleCell.uniformTemperature, 2.5);
        // With the comma refused, the remaining keystrokes "1" and "5" make 15, not 1.5.
        EXPECT_EQ(mainWindow.Params().singleCell.uniformDensity, 15.0);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
    // The default locale belongs to the whole process and would leak into later tests. The EXPECT
    // checks above do not return early, so this line is reached even when one fails.
    QLocale::setDefault(previous);
}

TEST_F(SetupSingleCellPage, ShownValuesAreStoredBackToTheLastDigit)
{
    // Nine significant digits: the usual six would show 1.23457 and store that shortened value
    // back.
    mainWindow.Params().singleCell.uniformTemperature = 1.23456789;
    mainWindow.ShowAsHost(page);
    EXPECT_EQ(Text("m_temperatureEdit"), QStringLiteral("1.23456789"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(mainWindow.Params().singleCell.uniformTemperature, 1.23456789);
}

TEST_F(SetupSingleCellPage, AVisitWithoutEditsStoresTheCellUnchanged)
{
    SingleCellRunParams& cell = mainWindow.Params().singleCell;
    // First round with the defaults, second with values and units that all differ from them.
    ExpectShowAndStoreKeep(mainWindow, page, cell);
    cell = SingleCellRunParams();
    cell.uniformTemperature = 11604.5;
    cell.temperatureUnit = 0;
    cell.uniformDensity = 2.7e3;
    cell.densityUnit = 1;
    // Zero is a valid areal mass and must survive the round as well.
    cell.characteristicSize = 0.0;
    cell.sizeUnit = 2;
    ExpectShowAndStoreKeep(mainWindow, page, cell);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupSingleCellPage, WhatThePageStoresIsShownAgainAfterTheWorkspaceIsSavedAndOpened)
{
    TempDir temp;
    TypeInto(&page, "m_temperatureEdit", QStringLiteral("0.5"));
    Child<QComboBox>(&page, "m_tempUnitsCombo")->setCurrentIndex(2);
    TypeInto(&page, "m_densityEdit", QStringLiteral("1.25e-3"));
    TypeInto(&page, "m_charSizeEdit", QStringLiteral("7.5e-6"));
    Child<QComboBox>(&page, "m_sizeCombo")->setCurrentIndex(1);
    ASSERT_EQ(page.StorePageParams(false), 0);

    SaveAndReopen(mainWindow, QString::fromStdString((temp.path() / "cell.spw").string()));
    // A new page has no leftovers in its widgets, so what it shows must come from the reopened
    // workspace.
    SingleCellParamsWgtImpl reopened(nullptr, mainWindow);
    mainWindow.ShowAsHost(reopened);
    EXPECT_EQ(Child<QLineEdit>(&reopened, "m_temperatureEdit")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(Child<QComboBox>(&reopened, "m_tempUnitsCombo")->currentIndex(), 2);
    // The number is kept but not its spelling: general format shows 1.25e-3 as 0.00125 and uses an
    // exponent only below 0.0001, as for 7.5e-06.
    EXPECT_EQ(Child<QLineEdit>(&reopened, "m_densityEdit")->text(), QStringLiteral("0.00125"));
    EXPECT_EQ(Child<QComboBox>(&reopened, "m_densityUnitsCombo")->currentIndex(), 0);
    EXPECT_EQ(Child<QLineEdit>(&reopened, "m_charSizeEdit")->text(), QStringLiteral("7.5e-06"));
    EXPECT_EQ(Child<QComboBox>(&reopened, "m_sizeCombo")->currentIndex(), 1);
}

}  // namespace
}  // namespace didevod::test
