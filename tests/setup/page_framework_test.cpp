/*
 * Tests what the set-up pages share: where their buttons lead, how a page waits for the simulation
 * file, and what form slots without behaviour report. The navigation tests click buttons on the
 * real pages and look up the resulting call in the log of FakeMainWindow. The read test drives a
 * small page of its own through ShowPageAfterFileRead, with the file read and the host's refresh
 * scripted in the fake window. The last test uses the form classes directly and compares captured
 * warnings.
 */
#include "setup/page_file_read.h"
#include "setup/setup_page_set.h"
#include "setup/sim_type_params_wgt.h"
#include "setup/single_cell_params_wgt.h"
#include "tests/app/captured_warnings.h"
#include "tests/setup/page_harness.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>

namespace didevod::test {
namespace {

// ---- Navigation -------------------------------------------------------------

// A button's target for simulation kind 0 with formats 0 to 3, then kind 1;
// empty for none.
using Targets = std::array<const char*, 5>;

// The same slot in all five columns, for a button whose target depends on neither the kind nor the
// format.
constexpr Targets Always(const char* slot)
{
    return {slot, slot, slot, slot, slot};
}

// Fills columns 0 to 3 with the target for a simulation file and column 4 with the one for a
// single cell. The navigation test sets its parameters in this same column order.
constexpr Targets FileOrSingleCell(const char* file, const char* singleCell)
{
    return {file, file, file, file, singleCell};
}

// The expected behaviour of one page. The help path is stored without the "help " prefix that the
// fake window puts before it in its log.
struct NavigationRow {
    SetupPageId page;
    const char* help;
    Targets back;
    Targets next;
};

// Geometry's Next is the only target here that depends on the file format: formats 0 and 1 go to
// the plasma page, 2 and 3 straight to the materials. Every row is tested in all five columns, so
// a change of route has to be entered for both kinds.
const NavigationRow kNavigation[] = {
    {SetupPageId::SimType, "setup/simulation_type.html", Always(""),
     FileOrSingleCell("OnGeometryBtn", "OnPlasmaParamsBtn")},
    {SetupPageId::Geometry, "setup/geometry.html", Always("OnSimTypeBtn"),
     {"OnPlasmaParamsBtn", "OnPlasmaParamsBtn", "OnMaterialsBtn", "OnMaterialsBtn", "OnPlasmaParamsBtn"}},
    {SetupPageId::HydroVars, "setup/plasma_properties_exo.html", Always("OnGeometryBtn"), Always("OnMaterialsBtn")},
    {SetupPageId::SingleCell, "setup/plasma_properties_ss.html", Always("OnSimTypeBtn"), Always("OnMaterialsBtn")},
    {SetupPageId::Pdb, "setup/plasma_properties_pdb.html", Always("OnGeometryBtn"), Always("OnMaterialsBtn")},
    {SetupPageId::Pic, "setup/plasma_properties_lsp.html", Always("OnGeometryBtn"), Always("OnMaterialsBtn")},
    {SetupPageId::Materials, "setup/materials.html", Always("OnPlasmaParamsBtn"), Always("OnAtomicDataBtn")},
    {SetupPageId::AtomicData, "setup/atomic_data.html", Always("OnMaterialsBtn"), Always("OnKineticsModelBtn")},
    {SetupPageId::KineticsModel, "setup/kinetics_model.html", Always("OnAtomicDataBtn"),
     FileOrSingleCell("OnExtRadSourceBtn", "OnBacklighterBtn")},
    {SetupPageId::RadSource, "setup/external_rad_source.html", Always("OnKineticsModelBtn"),
     FileOrSingleCell("OnDetectorBtn", "OnBacklighterBtn")},
    {SetupPageId::Backlighter, "setup/backlighter.html", FileOrSingleCell("OnDetectorBtn", "OnKineticsModelBtn"),
     Always("OnSpectralGridBtn")},
    {SetupPageId::Detector, "setup/detector.html", FileOrSingleCell("OnExtRadSourceBtn", "OnKineticsModelBtn"),
     Always("OnBacklighterBtn")},
    {SetupPageId::SpectralGrid, "setup/spectral_grid.html", Always("OnBacklighterBtn"),
     FileOrSingleCell("OnSimulationTimesBtn", "OnRunSimulationBtn")},
    {SetupPageId::SimulationTimes, "setup/simulation_times.html", Always("OnSpectralGridBtn"),
     Always("OnRunSimulationBtn")},
};

// The host slot a click on the page's button calls, or "" when it calls none.
std::string SlotCalledBy(FakeMainWindow& mainWindow, QWidget* page, const char* button)
{
    // Drops the calls of earlier clicks, so that the first entry below belongs to this click.
    mainWindow.calls.clear();
    Click(page, button);
    EXPECT_LE(mainWindow.calls.size(), 1u);
    return mainWindow.calls.empty() ? std::string() : mainWindow.calls.front();
}

// The application's pages laid out in a shown frame, all hidden.
void MakeHiddenPages(FakeMainWindow& mainWindow, QWidget& frame)
{
    auto* layout = new QVBoxLayout(&frame);
    mainWindow.pages = CreateSetupPages(&frame, mainWindow);
    // The pages are hidden one by one before the frame is shown. Qt keeps an explicitly hidden
    // child hidden when its parent appears, so each test decides which page is visible.
    for (int i = 0; i < kSetupPageCount; ++i) {
        QWidget* page = mainWindow.pages.Page(PageAt(i))->PageWidget();
        layout->addWidget(page);
        page->hide();
    }
    frame.show();
}

TEST(SetupNavigation, EveryPageButtonLeadsWhereTheNavigationTableSays)
{
    // Must come before the frame: its base class makes the application that a QWidget needs. The
    // frame, declared later, is also destroyed first, and takes the pages with it while the window
    // they refer to still exists.
    FakeMainWindow mainWindow;
    PageMessages messages;
    QWidget frame;
    MakeHiddenPages(mainWindow, frame);
    SimTypeRunParams& simType = mainWindow.Params().simType;
    for (const NavigationRow& row : kNavigation) {
        QWidget* page = mainWindow.pages.Page(row.page)->PageWidget();
        // Plain show() is used instead of ShowPage, so nothing is loaded or read. The parameters
        // change below while the page is already visible, which means a button must work out its
        // target at the moment of the click.
        page->show();
        for (std::size_t column = 0; column < 5; ++column) {
            SCOPED_TRACE(page->objectName().toStdString() + " column " + std::to_string(column));
            // Columns 0 to 3 are a simulation file with the column number as its format; column 4
            // is a single cell, with the format set to a fixed value so that it does not depend on
            // the column before.
            simType.hydroModelId = column < 4 ? SimTypeRunParams::kSimulationFile : SimTypeRunParams::kSingleCell;
            simType.fileFormatId = column < 4 ? static_cast<int>(column) : SimTypeRunParams::kLsp;
            // The first page has no Back target, so its button must be hidden instead of clicked.
            // The row's empty Back entries are not read.
            if (row.page == SetupPageId::SimType)
                EXPECT_FALSE(Child<QPushButton>(page, "m_backButton")->isVisibleTo(page));
            else
                EXPECT_EQ(SlotCalledBy(mainWindow, page, "m_backButton"), row.back[column]);
            EXPECT_EQ(SlotCalledBy(mainWindow, page, "m_nextButton"), row.next[column]);
            EXPECT_EQ(SlotCalledBy(mainWindow, page, "m_helpButton"), std::string("help ") + row.help);
        }
        page->hide();
    }
    // No route may raise a warning or a question on the way.
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A kind that is neither a file nor a single cell takes the "otherwise"
// targets, and nothing where the table names no such target.
TEST(SetupNavigation, AnUnknownSimulationKindTakesTheOtherwiseTargets)
{
    FakeMainWindow mainWindow;
    QWidget frame;
    MakeHiddenPages(mainWindow, frame);
    mainWindow.Params().simType.hydroModelId = 2;
    // Kinetics model and spectral grid lead where they do for a file, so only the single-cell kind
    // is singled out there. The simulation type page calls no slot at all.
    const struct {
        SetupPageId page;
        const char* next;
    } cases[] = {
        {SetupPageId::SimType, ""},
        {SetupPageId::Geometry, "OnPlasmaParamsBtn"},
        {SetupPageId::KineticsModel, "OnExtRadSourceBtn"},
        {SetupPageId::SpectralGrid, "OnSimulationTimesBtn"},
    };
    for (const auto& c : cases) {
        QWidget* page = mainWindow.pages.Page(c.page)->PageWidget();
        page->show();
        EXPECT_EQ(SlotCalledBy(mainWindow, page, "m_nextButton"), c.next) << page->objectName().toStdString();
        page->hide();
    }
}

// ---- Reading the simulation file before a page shows ------------------------

// A page that needs the simulation file: what it loads is the number of
// dimensions the read found.
struct ReadingPage : public QWidget, public SetupPage {
    // Keeps a reference to the window, which must outlive the page. The label is a child of the
    // page and is deleted with it.
    explicit ReadingPage(FakeMainWindow& window) : mainWindow(window), dimensions(new QLabel(this)) {}

    QWidget* PageWidget() override { return this; }
    int ShowPage() override
    {
        // The loading step is handed over as a callback, so whether it runs is decided by
        // ShowPageAfterFileRead. Counting the loads lets the test tell a page that was loaded from
        // one that was not.
        return ShowPageAfterFileRead(mainWindow, *this, [this] {
            ++loads;
            dimensions->setText(QString::number(mainWindow.Params().geometry.numDimensions));
        });
    }
    int StorePageParams(bool) override { return 0; }

    FakeMainWindow& mainWindow;
    QLabel* dimensions;
    int loads = 0;
};

// Each row scripts a read and states what the page must then do. A failed read passes its code on,
// here 3, and leaves the page hidden and unloaded. After a good read the host's refresh decides
// which page is visible, so the outer call must not bring back a page the host has left. An active
// run blocks a new read but not a page whose file was read before.
TEST(SetupReadStep, APageIsLoadedAndShownOnlyWhenTheReadLetsIt)
{
    // ReentersPage relies on the fake window's default, which calls ShowPage on the current page
    // from inside the read. MovesOn replaces that with showing another page.
    enum class Refresh { ReentersPage, MovesOn };
    // PageMessages trims what it records, so the expected text is trimmed too.
    const QString runActive = FakeMainWindow::kRunActiveText.trimmed();
    const struct Case {
        const char* name;
        bool runActive;
        bool markSet;
        int readResult;
        Refresh refresh;
        int result;
        bool pageShown;
        bool otherShown;
        int reads;
        QStringList messages;
    } cases[] = {
        {"read fails", false, false, 3, Refresh::ReentersPage, 3, false, false, 1,
         {QStringLiteral("Unable to read the hydro file \n/data/plasma.exo")}},
        {"read succeeds, host re-enters the page", false, false, 0, Refresh::ReentersPage, 0, true, false, 1, {}},
        {"read succeeds, host moves on", false, false, 0, Refresh::MovesOn, 0, false, true, 1, {}},
        {"run active, file not read yet", true, false, 0, Refresh::ReentersPage, 1, false, false, 0, {runActive}},
        {"run active, file read before", true, true, 0, Refresh::ReentersPage, 0, true, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMainWindow mainWindow;
        PageMessages messages;
        // An empty name would end the read early with a different warning.
        mainWindow.Params().simType.hydroFileName = QStringLiteral("/data/plasma.exo");
        // Differs from the 3 that the scripted read stores, so the label shows whether loading
        // came after the read: 3 after a good read, 2 when the file was already marked as read.
        mainWindow.Params().geometry.numDimensions = 2;
        mainWindow.runActive = c.runActive;
        mainWindow.hydroFileRead = c.markSet;
        mainWindow.hydroFile.result = c.readResult;
        mainWindow.hydroFile.numDimensions = 3;
        QWidget frame;
        auto* layout = new QVBoxLayout(&frame);
        // Both pages become children of the frame but live on the stack. Declared after it, they
        // are destroyed first and leave the frame; the other way round, the frame would delete
        // objects it must not.
        ReadingPage page(mainWindow);
        ReadingPage other(mainWindow);
        layout->addWidget(&page);
        layout->addWidget(&other);
        frame.show();
        page.hide();
        other.hide();
        if (c.refresh == Refresh::MovesOn)
            mainWindow.hydroFile.refresh = [&] { mainWindow.ShowAsHost(other); };

        // Makes the page current before showing it, which the default refresh needs to find it.
        // The read mark is set before that refresh, so the nested ShowPage does not read the file
        // again and the count stays at 1.
        EXPECT_EQ(mainWindow.ShowAsHost(page), c.result);
        EXPECT_EQ(page.isVisible(), c.pageShown);
        EXPECT_EQ(other.isVisible(), c.otherShown);
        // Any number of loads above zero passes, because a re-entered page goes through ShowPage
        // twice.
        EXPECT_EQ(page.loads > 0, c.pageShown);
        if (c.pageShown) {
            EXPECT_EQ(page.dimensions->text(), QString::number(mainWindow.Params().geometry.numDimensions));
        }
        EXPECT_EQ(mainWindow.hydroFile.reads, c.reads);
        EXPECT_EQ(messages.texts, c.messages);
    }
}

// ---- Form classes -----------------------------------------------------------

TEST(SetupPageForms, AFormSlotWithoutBehaviourOnlyReportsThatItIsNotImplemented)
{
    TestApplication();
    SimTypeParamsWgt simType;
    SingleCellParamsWgt singleCell;
    simType.show();
    singleCell.show();
    // Created after both forms are shown, so only the warnings from the actions below are
    // compared.
    const CapturedWarnings warnings;
    Click(&simType, "m_backButton");
    // A single key changes the text once and so gives one warning; a longer text would add one for
    // each key.
    QTest::keyClicks(Child<QLineEdit>(&simType, "m_hydroFileEdit"), QStringLiteral("a"));
    Click(&simType, "m_timeDepRadio");
    Click(&singleCell, "m_helpButton");
    EXPECT_EQ(warnings.Texts(),
              (std::vector<std::string>{
                  "SimTypeParamsWgt::OnBackButton(): Not implemented yet",
                  "SimTypeParamsWgt::OnHydrocodeFileTextChanged(const QString&): Not implemented yet",
                  "SimTypeParamsWgt::OnCRButtonGroup(int): Not implemented yet",
                  "SingleCellParamsWgt::OnHelpButton(): Not implemented yet"}));
    // Without a name argument the form is named after its class; a given name replaces that.
    EXPECT_EQ(simType.objectName(), QStringLiteral("SimTypeParamsWgt"));
    EXPECT_EQ(SimTypeParamsWgt(nullptr, QStringLiteral("named")).objectName(), QStringLiteral("named"));
}

}  // namespace
}  // namespace didevod::test
