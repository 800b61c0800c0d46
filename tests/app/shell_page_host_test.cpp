/*
 * Clicks the page buttons, menu items and direct calls of a setup window and checks where the host
 * ends up. The pages write what the host asks of them into shell.log, as "11 store 0" when one is
 * committed and "11 show" when one is shown, so a test can compare both the calls and their order.
 * Most cases build a new ShellWindow, set the results its pages return, clear the log and do one
 * action. They then compare the log with the current page, the visible pages and the buttons left
 * on. Clearing comes last before the action, because visiting a page also logs.
 */
#include "app/file_menu.h"
#include "app/simulation_menu.h"
#include "tests/app/page_visits.h"
#include "tests/app/shell_support.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using didevod::test::ShellWindow;
using didevod::test::Visit;
using Log = std::vector<std::string>;

// PageIndex supplies the number, so the Detector page at index 11 is expected to log "11 show".
std::string Shows(SetupPageId page)
{
    return std::to_string(PageIndex(page)) + " show";
}

// The leading 0 is the index of Simulation Type, so this fits only moves that start from that
// page. The last digit is 1 when the page to be shown needs the simulation file.
std::string SimTypeStores(bool needsFile)
{
    return needsFile ? "0 store 1" : "0 store 0";
}

// The text must match the whole label, dots and spaces included, as in "External Rad. Source".
QPushButton* ButtonNamed(const ShellWindow& shell, const char* text)
{
    for (QPushButton* button : shell.Host().m_setupTopicsFrame->findChildren<QPushButton*>()) {
        if (button->text() == QString::fromLatin1(text))
            return button;
    }
    // ADD_FAILURE records the failure and carries on, which a function with a return value needs:
    // the ASSERT macros compile only in functions returning void.
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

// Only the current page is visible, after whatever the host did.
void ExpectOnlyCurrentVisible(const ShellWindow& shell)
{
    // Turns the host's page pointer back into an id by comparing addresses. The result is empty
    // when the host's current page is none of the window's setup pages.
    const std::optional<SetupPageId> current = [&]() -> std::optional<SetupPageId> {
        for (int i = 0; i < kSetupPageCount; ++i) {
            if (shell.Host().CurrentPage() == &shell.Page(PageAt(i)))
                return PageAt(i);
        }
        return std::nullopt;
    }();
    // Stops before the empty optional is read below. It leaves this helper only, and the calling
    // test goes on.
    ASSERT_TRUE(current.has_value());
    // The whole list is compared, so an old page left visible beside the current one fails just as
    // a window with no page visible does.
    EXPECT_EQ(shell.VisiblePages(), std::vector<SetupPageId>{*current});
}

// CannotShow is reported by the page being entered, ShownPageHasErrors by the page being left.
enum class ShowOutcome { Shown, CannotShow, ShownPageHasErrors };

// What a click on each page button does, from the Simulation Type page.
TEST(ShellPageHost, AClickCommitsThePageShownAndShowsTheButtonsPage)
{
    // needsFile is the flag the host passes to the store of the page left; fallback means the host
    // returns to Simulation Type when the new page cannot be shown. They are separate rules:
    // Kinetics Model needs no file at the store and still falls back.
    const struct {
        const char* button;
        SetupPageId page;
        bool needsFile;
        bool fallback;
    } buttons[] = {
        {"Simulation Type", SetupPageId::SimType, false, false},
        {"Geometry", SetupPageId::Geometry, true, true},
        {"Materials", SetupPageId::Materials, true, true},
        {"Atomic Data", SetupPageId::AtomicData, false, false},
        {"Kinetics Model", SetupPageId::KineticsModel, false, true},
        {"External Rad. Source", SetupPageId::RadSource, true, true},
        {"Detector", SetupPageId::Detector, false, false},
        {"Backlighter", SetupPageId::Backlighter, false, false},
        {"Spectral Grid", SetupPageId::SpectralGrid, false, false},
        {"Simulation Times", SetupPageId::SimulationTimes, true, true},
    };
    for (const auto& b : buttons) {
        for (const ShowOutcome outcome : {ShowOutcome::Shown, ShowOutcome::CannotShow, ShowOutcome::ShownPageHasErrors}) {
            SCOPED_TRACE(std::string(b.button) + " outcome " + std::to_string(static_cast<int>(outcome)));
            ShellWindow shell;
            shell.log.clear();
            // The display window is opened first so that the last check of the pass can tell that
            // the click hid it.
            shell.ShowDisplayWindow();
            // The store result belongs to the page left and the show result to the page entered.
            // For the "Simulation Type" button both are the same page.
            shell.Page(SetupPageId::SimType).storeResult = outcome == ShowOutcome::ShownPageHasErrors ? 2 : 0;
            shell.Page(b.page).showResult = outcome == ShowOutcome::CannotShow ? 1 : 0;

            ButtonNamed(shell, b.button)->click();

            // The store comes first in every outcome. If Backlighter cannot be shown, the log is
            // "0 store 0", "10 show" and the host stays there, because that page has no fallback.
            Log log{SimTypeStores(b.needsFile)};
            SetupPageId ends = b.page;
            // Errors in the page left end the move before any show, so the store is the single log
            // entry.
            if (outcome == ShowOutcome::ShownPageHasErrors) {
                ends = SetupPageId::SimType;
            } else {
                log.push_back(Shows(b.page));
                if (outcome == ShowOutcome::CannotShow && b.fallback) {
                    log.push_back(Shows(SetupPageId::SimType));
                    ends = SetupPageId::SimType;
                }
            }
            EXPECT_EQ(shell.log, log);
            EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(ends));
            ExpectOnlyCurrentVisible(shell);
            // The clicked button is switched off again when the page shown has errors.
            QStringList on{QString::fromLatin1(ends == b.page ? b.button : "Simulation Type")};
            // With errors on Simulation Type, a click on "Detector" leaves "Simulation Type" on. A
            // click on "Simulation Type" itself switches off the one button that was on, so none
            // remains.
            if (outcome == ShowOutcome::ShownPageHasErrors)
                on = b.page == SetupPageId::SimType ? QStringList{} : QStringList{"Simulation Type"};
            EXPECT_EQ(shell.ButtonsOn(), on);
            EXPECT_FALSE(shell.window->IsWorkspaceModified()) << "a page shown is no change";
            EXPECT_TRUE(shell.DisplayWindowHidden());
        }
    }
}

TEST(ShellPageHost, PlasmaPicksThePageOfTheKindAndFormat)
{
    // Kind 1 leads to the single cell page whatever the format. Kind 0 goes by format: 0, 1 and 2
    // have pages of their own and 3 shares the one of 2. Other values have no page, and needsFile
    // is then not used.
    const struct {
        int kind;
        int format;
        std::optional<SetupPageId> page;
        bool needsFile;
    } cases[] = {
        {1, 0, SetupPageId::SingleCell, false}, {1, 7, SetupPageId::SingleCell, false},
        {0, 0, SetupPageId::HydroVars, true},   {0, 1, SetupPageId::Pdb, true},
        {0, 2, SetupPageId::Pic, true},         {0, 3, SetupPageId::Pic, true},
        {0, 7, std::nullopt, false},            {2, 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        for (const bool cannotShow : {false, true}) {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " format " + std::to_string(c.format) +
                         (cannotShow ? " cannot show" : ""));
            ShellWindow shell;
            shell.Params().simType.hydroModelId = c.kind;
            shell.Params().simType.fileFormatId = c.format;
            // The ids were written straight into the parameters, so the saved state is taken again
            // here; the check after the click then measures the click alone.
            shell.window->KeepWorkspaceAsSaved();  // as opened
            if (c.page)
                shell.Page(*c.page).showResult = cannotShow ? 1 : 0;
            shell.log.clear();

            ButtonNamed(shell, "Plasma")->click();

            EXPECT_FALSE(shell.window->IsWorkspaceModified());
            ExpectOnlyCurrentVisible(shell);
            // With no page to go to, the click must not even store the page shown. The rest of the
            // pass reads the optional and has to be skipped.
            if (!c.page) {
                EXPECT_EQ(shell.log, Log{});
                EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(SetupPageId::SimType));
                EXPECT_EQ(shell.ButtonsOn(), QStringList{"Simulation Type"});
                continue;
            }
            // Only the pages that read the simulation file give way to Simulation Type.
            const bool fallsBack = cannotShow && *c.page != SetupPageId::SingleCell;
            // For kind 0 and format 1 with a page that cannot be shown, the log is "0 store 1", "4
            // show", "0 show" and Simulation Type is current again.
            Log log{SimTypeStores(c.needsFile), Shows(*c.page)};
            if (fallsBack)
                log.push_back(Shows(SetupPageId::SimType));
            EXPECT_EQ(shell.log, log);
            EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(fallsBack ? SetupPageId::SimType : *c.page));
            EXPECT_EQ(shell.ButtonsOn(), QStringList{fallsBack ? "Simulation Type" : "Plasma"});
        }
    }
}

TEST(ShellPageHost, APageWithErrorsStaysWhenItsOwnButtonIsClickedAgain)
{
    ShellWindow shell;
    ButtonNamed(shell, "Detector")->click();
    shell.Page(SetupPageId::Detector).storeResult = 1;
    shell.log.clear();
    ButtonNamed(shell, "Detector")->click();
    // The page is stored although it is its own target. Its errors then stop the show, so no
    // second entry follows.
    EXPECT_EQ(shell.log, Log{"11 store 0"});
    EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(SetupPageId::Detector));
    ExpectOnlyCurrentVisible(shell);
    // The click switched the page's own button off and no other page takes over, so no button is
    // on while Detector stays visible.
    EXPECT_TRUE(shell.ButtonsOn().isEmpty());

    shell.Page(SetupPageId::Detector).storeResult = 0;
    shell.log.clear();
    ButtonNamed(shell, "Detector")->click();
    EXPECT_EQ(shell.log, (Log{"11 store 0", "11 show"})) << "committed, hidden and shown again";
    EXPECT_EQ(shell.ButtonsOn(), QStringList{"Detector"});
}

TEST(ShellPageHost, ARefreshShowsThePageThatFitsTheFileRead)
{
    struct Case {
        SetupPageId shown;
        int format;
        int dimensions;
        std::optional<SetupPageId> ends;  // none: nothing is done
    };
    // The result depends on the page left as well as on the format: format 1 takes the hydro page
    // to the PDB page, but takes the PIC page to the hydro page. The radiation source page gives
    // way at two dimensions, where its button is disabled too.
    std::vector<Case> cases = {
        {SetupPageId::SingleCell, 1, 1, SetupPageId::Pdb},
        {SetupPageId::SingleCell, 0, 1, SetupPageId::HydroVars},
        {SetupPageId::SingleCell, 3, 1, SetupPageId::Pic},
        {SetupPageId::Pic, 0, 1, SetupPageId::HydroVars},
        {SetupPageId::Pic, 1, 1, SetupPageId::HydroVars},
        {SetupPageId::HydroVars, 1, 1, SetupPageId::Pdb},
        {SetupPageId::HydroVars, 2, 1, SetupPageId::Pic},
        {SetupPageId::HydroVars, 5, 1, std::nullopt},
        {SetupPageId::RadSource, 0, 2, SetupPageId::KineticsModel},
        {SetupPageId::Pdb, 0, 2, SetupPageId::Pdb},
    };
    // Every other page is shown again where it is.
    for (int i = 0; i < kSetupPageCount; ++i) {
        const SetupPageId page = PageAt(i);
        // The single cell page is left out because a refresh moves away from it. The PIC page gets
        // format 2, since format 0 would send it to the hydro page.
        if (page != SetupPageId::SingleCell)
            cases.push_back({page, page == SetupPageId::Pic ? 2 : 0, 1, page});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(PageIndex(c.shown)) + " format " + std::to_string(c.format) + " dimensions " +
                     std::to_string(c.dimensions));
        ShellWindow shell;
        Visit(shell.Host(), c.shown);
        const QStringList buttonsBefore = shell.ButtonsOn();
        shell.Params().simType.fileFormatId = c.format;
        shell.Params().geometry.numDimensions = c.dimensions;
        shell.window->SetSingleCellMode();
        shell.log.clear();

        shell.Host().RefreshCurrentPage();

        // The refresh has to end in simulation file mode although SetSingleCellMode ran just
        // before it.
        EXPECT_EQ(shell.Params().simType.hydroModelId, SimTypeRunParams::kSimulationFile);
        EXPECT_TRUE(shell.Host().m_geometryButton->isEnabled());
        EXPECT_EQ(shell.Host().m_extRadSourceButton->isEnabled(), c.dimensions < 2);
        // A refresh shows without storing: the log holds one show and no store. For the hydro page
        // with format 5 it stays empty and the page stays current.
        EXPECT_EQ(shell.log, c.ends ? Log{Shows(*c.ends)} : Log{});
        EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(c.ends.value_or(c.shown)));
        ExpectOnlyCurrentVisible(shell);
        EXPECT_EQ(shell.ButtonsOn(), buttonsBefore) << "a refresh leaves the buttons";
    }
}

TEST(ShellPageHost, ARefreshDuringAPagesShowLeavesOnlyTheHostsPageVisible)
{
    const struct {
        const char* name;
        int format;
        SetupPageId ends;
        Log log;
    } cases[] = {
        // The page reads the file; the refresh shows it again inside its own show.
        {"same page", 0, SetupPageId::HydroVars, {"2 show", "2 show"}},
        // A PDB file: the refresh moves on to the PDB page, the outer show must not reappear.
        {"other page", 1, SetupPageId::Pdb, {"2 show", "4 show"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellWindow shell;
        shell.Params().simType.fileFormatId = c.format;
        shell.Params().simType.hydroFileName = QStringLiteral("plasma.exo");
        int reads = 0;
        shell.Page(SetupPageId::HydroVars).duringShow = [&] {
            // Showing the same page again runs this callback a second time from inside the first.
            // The counter lets only the first run read the file, otherwise the two would call each
            // other without end.
            if (reads++ == 0) {
                EXPECT_EQ(shell.window->ReadHydroFile(false), 0);
            }
        };
        shell.log.clear();

        shell.Host().ShowHydroVarsPage();

        Log log{SimTypeStores(true)};
        log.insert(log.end(), c.log.begin(), c.log.end());
        EXPECT_EQ(shell.log, log);
        EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(c.ends));
        ExpectOnlyCurrentVisible(shell);
        // The hydro and PDB pages both belong to the Plasma button, so it stays on whichever of
        // them the nested refresh ends on.
        EXPECT_EQ(shell.ButtonsOn(), QStringList{"Plasma"});
        EXPECT_EQ(shell.hydroFile.reads, 1);
    }
}

TEST(ShellPageHost, ErrorCodesTurnToTheFailingGroupsPage)
{
    // asAClick tells whether the display window is hidden, as a click on a page button does; codes
    // 2 and 8 turn the page without hiding it. Codes 0 and 14 lie outside the range and do
    // nothing.
    const struct {
        int code;
        std::optional<SetupPageId> page;
        const char* button;
        bool asAClick;
    } cases[] = {
        {0, std::nullopt, "", false},
        {1, SetupPageId::Geometry, "Geometry", true},
        {2, SetupPageId::HydroVars, "Plasma", false},
        {3, SetupPageId::Materials, "Materials", true},
        {4, SetupPageId::AtomicData, "Atomic Data", true},
        {5, SetupPageId::RadSource, "External Rad. Source", true},
        {6, SetupPageId::Backlighter, "Backlighter", true},
        {7, SetupPageId::Detector, "Detector", true},
        {8, SetupPageId::SingleCell, "Plasma", false},
        {9, SetupPageId::SimType, "Simulation Type", true},
        {10, SetupPageId::KineticsModel, "Kinetics Model", true},
        {11, SetupPageId::SimulationTimes, "Simulation Times", true},
        {12, SetupPageId::SimType, "Simulation Type", true},
        {13, SetupPageId::SpectralGrid, "Spectral Grid", true},
        {14, std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ShellWindow shell;
        // Starting on Atomic Data keeps a code that does nothing apart from codes 9 and 12, which
        // lead to Simulation Type.
        shell.Host().OnAtomicDataBtn();
        shell.window->KeepWorkspaceAsSaved();
        shell.ShowDisplayWindow();
        shell.log.clear();

        shell.window->SimulationMenu().ShowErrorPage(c.code);

        const SetupPageId ends = c.page.value_or(SetupPageId::AtomicData);
        EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(ends));
        ExpectOnlyCurrentVisible(shell);
        EXPECT_EQ(shell.ButtonsOn(), QStringList{c.page ? c.button : "Atomic Data"});
        // Code 4 names the page already shown, and even then the host must log something.
        EXPECT_EQ(shell.log.empty(), !c.page);
        EXPECT_FALSE(shell.window->IsWorkspaceModified());
        EXPECT_EQ(shell.DisplayWindowHidden(), c.asAClick);
    }
}

TEST(ShellPageHost, RunSimulationCommitsThePageShownAndOpensTheRunDialog)
{
    // The button and the menu item are two ways to the same action, so every check below applies
    // to both.
    const auto start = [](const ShellWindow& shell, bool fromMenu) {
        if (!fromMenu) {
            shell.Host().m_runSimButton->click();
            return;
        }
        shell.MenuItem(QStringLiteral("Sim&ulation"), QStringLiteral("&Start..."))->trigger();
    };
    for (const bool fromMenu : {false, true}) {
        for (const int errors : {0, 3}) {
            SCOPED_TRACE(std::string(fromMenu ? "menu" : "button") + " errors " + std::to_string(errors));
            ShellWindow shell;
            shell.Host().OnBacklighterBtn();
            shell.window->KeepWorkspaceAsSaved();
            shell.Page(SetupPageId::Backlighter).storeResult = errors;
            shell.ShowDisplayWindow();
            shell.log.clear();

            start(shell, fromMenu);

            // A run stores the page with the file flag set, although Backlighter's own button
            // passes 0. No show follows, because the page stays where it is.
            EXPECT_EQ(shell.log, Log{"10 store 1"});
            // Any errors in the page shown keep the run dialog closed, here 3 of them.
            EXPECT_EQ(shell.runDialogCalls, errors == 0 ? 1 : 0);
            EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(SetupPageId::Backlighter));
            ExpectOnlyCurrentVisible(shell);
            EXPECT_FALSE(shell.Host().m_runSimButton->isChecked());
            EXPECT_EQ(shell.ButtonsOn(), QStringList{"Backlighter"});
            EXPECT_FALSE(shell.window->IsWorkspaceModified());
            EXPECT_TRUE(shell.DisplayWindowHidden());
        }
    }
}

// The workspace counts as modified once a value its file holds has changed;
// before it leaves the workspace the File menu stores the page shown, so an
// edit not yet stored counts and one put back counts as none, and a save or
// an open starts afresh.
TEST(ShellPageHost, OnlyAChangeMarksTheWorkspaceModified)
{
    // Declared before the window, so the directory is removed after the window is gone.
    didevod::test::TempDir dir;
    ShellWindow shell(didevod::test::CopyExample(dir.path(), "exodus_1d.spw"),
                      didevod::test::ShellPages::ApplicationReadingFiles);
    TSMainWindow& window = *shell.window;
    shell.Host().OnSpectralGridBtn();
    auto* minimum = shell.ApplicationPage(SetupPageId::SpectralGrid)->findChild<QLineEdit*>("m_minPhotonEnergyEdit");
    ASSERT_NE(minimum, nullptr);
    // Taken from the page rather than written here, so that putting it back restores exactly the
    // text the file gave.
    const QString shipped = minimum->text();
    EXPECT_FALSE(window.IsWorkspaceModified());

    minimum->setText(QStringLiteral("150"));
    EXPECT_FALSE(window.IsWorkspaceModified()) << "typed, not yet stored";
    EXPECT_TRUE(window.FileMenu().HoldsUnsavedEdits()) << "stored before leaving";
    minimum->setText(shipped);
    // The question above stored 150 in the workspace, and changing the text back does not undo
    // that. The next question stores the old text again, and the comparison then finds no
    // difference.
    EXPECT_TRUE(window.IsWorkspaceModified());
    EXPECT_FALSE(window.FileMenu().HoldsUnsavedEdits()) << "put back";

    minimum->setText(QStringLiteral("150"));
    // Leaving for another page stores the typed 150, this time without asking the File menu.
    shell.Host().OnDetectorBtn();
    EXPECT_TRUE(window.IsWorkspaceModified()) << "stored";
    EXPECT_EQ(shell.Params().spectralGrid.minPhotonEnergy, 150.0);

    window.KeepWorkspaceAsSaved();
    EXPECT_FALSE(window.IsWorkspaceModified()) << "saved";
    // The saved state now holds 150, so 100 counts as a change although no page stored it.
    shell.Params().spectralGrid.minPhotonEnergy = 100.0;
    EXPECT_TRUE(window.IsWorkspaceModified()) << "a value changed outside the pages";
}

}  // namespace
