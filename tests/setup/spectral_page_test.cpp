/*
 * Exercises the Spectral Grid page: its number boxes, its two lists of extra photon energies and
 * optical depths, and the dialog that adds to them. Values pass from the workspace into the
 * widgets when the page is shown, and return only when StorePageParams(false) finds no error.
 * Until then additions and deletions live in the tree widgets, so showing the page again discards
 * them. The tests put values in either by driving the widgets or by filling the workspace lists
 * directly, and a direct fill needs another ShowAsHost before the page knows of it.
 */
#include "setup/simple_add_items_dlg_impl.h"
#include "setup/spectral_params_wgt_impl.h"
#include "tests/setup/modal_dialog.h"
#include "tests/setup/page_harness.h"
#include "tests/setup/setup_fixtures.h"
#include "tests/support/temp_dir.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace didevod::test {
namespace {

// Copies the linked list from head to tail into a vector, so that one comparison covers the
// values, their number and their order. An empty list gives an empty vector.
std::vector<double> ListValues(const DoubleList& list)
{
    std::vector<double> values;
    for (const DoubleListItem* item = list.head(); item != nullptr; item = item->next)
        values.push_back(item->value);
    return values;
}

// Replaces the contents of a workspace list without going through the page, so neither its range
// check nor its limit of 16 applies.
void Fill(DoubleList& list, const std::vector<double>& values)
{
    // Without this the new values would be appended to those already there.
    list.RemoveAllItems();
    for (const double value : values)
        list.AddNewItem()->value = value;
}

// A Spectral Grid page on a fresh workspace, shown as the host shows it.
class SpectralPage : public testing::Test {
protected:
    SpectralPage() { mainWindow.ShowAsHost(page); }

    // Fetched from the window on each call, so tests need not hold a reference across a load or a
    // reopening.
    SpectralRunParams& Spectral() { return mainWindow.Params().spectralGrid; }
    QString Text(const char* editName) { return Child<QLineEdit>(&page, editName)->text(); }
    QTreeWidget* ExtraEnergies() { return page.m_extraPhotEnergiesListView; }
    QTreeWidget* OpticalDepths() { return page.m_optDepthIsoSurfListView; }

    // Clicks "Add..." and, when the dialog runs, enters the text and clicks
    // OK; true when the dialog ran.
    bool Add(const char* addButton, const QString& text)
    {
        // The click does not return while the modal dialog is open, so the second function works
        // the dialog from inside it. When the list is full no dialog opens and the result is
        // false.
        return WhileModal<SimpleAddItemsDlgImpl>([&] { Click(&page, addButton); },
                                                 [&](SimpleAddItemsDlgImpl& dialog) {
                                                     TypeInto(&dialog, "m_editBox0", text);
                                                     // OK must close the dialog, so the text has to be
                                                     // one it accepts: a refused value leaves it open,
                                                     // and nothing here cancels it.
                                                     Click(&dialog, "m_okButton");
                                                 });
    }

    bool AddEnergy(const QString& text) { return Add("m_addExtraPhotonEnergyBtn", text); }
    bool AddDepth(const QString& text) { return Add("m_addOpticalDepthIsoSurfBtn", text); }

    // Reading a fixture changes only the workspace. The page still holds the earlier values until
    // it is shown again.
    void LoadFixture(const char* name)
    {
        ReadSetupFixture(mainWindow, name);
        mainWindow.ShowAsHost(page);
    }

    // The window comes first because page refers to it for its whole life.
    FakeMainWindow mainWindow;
    PageMessages messages;
    SpectralParamsWgtImpl page{nullptr, mainWindow};
};

using SetupSpectralPage = SpectralPage;
using SetupSpectralCheck = SpectralPage;
using SetupSpectralLists = SpectralPage;

TEST_F(SetupSpectralPage, ANewWorkspaceShowsTheGridDefaults)
{
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Set Spectral Grid Parameters"));
    EXPECT_EQ(Text("m_minPhotonEnergyEdit"), QStringLiteral("0.1"));
    EXPECT_EQ(Text("m_maxPhotonEnergyEdit"), QStringLiteral("10000"));
    EXPECT_EQ(Text("m_numContinuumPointsEdit"), QStringLiteral("500"));
    EXPECT_EQ(Text("m_minLineStrengthEdit"), QStringLiteral("0.001"));
    EXPECT_EQ(Text("m_numPtsPerLineEdit"), QStringLiteral("13"));
    // The page keeps this box and its label hidden, so a user cannot edit points per edge here.
    EXPECT_FALSE(page.m_numPtsPerEdgeEdit->isVisibleTo(&page));
    EXPECT_FALSE(page.m_numPtsPerEdgeLabel->isVisibleTo(&page));
    EXPECT_TRUE(FirstColumnTexts(ExtraEnergies()).isEmpty());
    EXPECT_TRUE(FirstColumnTexts(OpticalDepths()).isEmpty());
    EXPECT_TRUE(ExtraEnergies()->isHeaderHidden());
    // Lets several rows be selected at once, which deleting them together relies on.
    EXPECT_EQ(ExtraEnergies()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(SetupSpectralPage, HelpBackAndNextFollowTheNavigationTable)
{
    Click(&page, "m_helpButton");
    Click(&page, "m_backButton");
    Click(&page, "m_nextButton");
    // The page is not shown again after this change, so the next click must look up its target at
    // that moment: the same button now leads to OnRunSimulationBtn instead of
    // OnSimulationTimesBtn.
    mainWindow.Params().simType.hydroModelId = SimTypeRunParams::kSingleCell;
    Click(&page, "m_nextButton");
    EXPECT_EQ(mainWindow.calls, (std::vector<std::string>{"help setup/spectral_grid.html", "OnBacklighterBtn",
                                                          "OnSimulationTimesBtn", "OnRunSimulationBtn"}));
}

// A text typed into one box, then the page stored: the error count, the
// message, and what the grid holds afterwards (nothing stored on a failure).
TEST_F(SetupSpectralCheck, EachBoxMustHoldANumberInItsRange)
{
    // The minimum and maximum energy share this label, so the message alone does not say which of
    // the two failed.
    const QString rangeLabel = QStringLiteral("Value out of range.\n\nAt Label:  Range to Observe:\n\nAllowable range =  ");
    // Each case changes one box and leaves the others at their defaults. The fields after the
    // message give the whole grid expected, which on a failure is the defaults again.
    const struct Case {
        const char* name;
        const char* edit;
        const char* typed;
        int result;
        // Empty when no message is expected.
        QString message;
        // The maximum must be strictly greater: 0.1 against the default minimum 0.1 is refused,
        // although both lie in the allowed range.
        double minEnergy, maxEnergy;
        // Read as a real and then truncated, so "500.9" stores 500. "1e4" stores 10000, because
        // the upper limit itself is allowed.
        int continuumPoints;
        // The lower limit is included: "1e-6" is stored while "1e-7" is refused.
        double lineStrength;
        // Also truncated rather than rounded: "7.8" gives 7.
        int pointsPerLine;
    } cases[] = {
        {"maximum equal to the minimum", "m_maxPhotonEnergyEdit", "0.1", 1,
         QStringLiteral("Maximum photon energy must be > minimum photon energy.\n\n"
                        "Adjust either the minimum or maximum value."),
         0.1, 10000, 500, 0.001, 13},
        {"a minimum of 0", "m_minPhotonEnergyEdit", "0", 1, rangeLabel + QStringLiteral("[ 0.0001 , 1e+10 ]"), 0.1,
         10000, 500, 0.001, 13},
        {"a maximum above the range", "m_maxPhotonEnergyEdit", "2e10", 1,
         rangeLabel + QStringLiteral("[ 0.0001 , 1e+10 ]"), 0.1, 10000, 500, 0.001, 13},
        {"a fraction of a continuum point is dropped", "m_numContinuumPointsEdit", "500.9", 0, {}, 0.1, 10000, 500,
         0.001, 13},
        {"continuum points with an exponent", "m_numContinuumPointsEdit", "1e4", 0, {}, 0.1, 10000, 10000, 0.001,
         13},
        {"one continuum point", "m_numContinuumPointsEdit", "1", 1,
         QStringLiteral("Value out of range.\n\nAt Label:  # Points in Continuum:\n\nAllowable range =  [ 2 , 10000 ]"),
         0.1, 10000, 500, 0.001, 13},
        {"no continuum points", "m_numContinuumPointsEdit", "", 1,
         QStringLiteral("Problem Converting Value to a Double\n\nAt Label:  # Points in Continuum:"), 0.1, 10000, 500,
         0.001, 13},
        {"a line strength below the range", "m_minLineStrengthEdit", "1e-7", 1,
         QStringLiteral("Value out of range.\n\nAt Label:  Add lines with line strength above:\n\n"
                        "Allowable range =  [ 1e-06 , 1e+10 ]"),
         0.1, 10000, 500, 0.001, 13},
        {"the weakest line strength", "m_minLineStrengthEdit", "1e-6", 0, {}, 0.1, 10000, 500, 1e-6, 13},
        {"points per line as a real", "m_numPtsPerLineEdit", "7.8", 0, {}, 0.1, 10000, 500, 0.001, 7},
        {"too many points per line", "m_numPtsPerLineEdit", "51", 1,
         QStringLiteral("Value out of range.\n\nAt Label:  Number per line transition:\n\n"
                        "Allowable range =  [ 1 , 50 ]"),
         0.1, 10000, 500, 0.001, 13},
        {"an infinite maximum", "m_maxPhotonEnergyEdit", "inf", 1, rangeLabel + QStringLiteral("[ 0.0001 , 1e+10 ]"),
         0.1, 10000, 500, 0.001, 13},
        {"a new range", "m_maxPhotonEnergyEdit", "2500.5", 0, {}, 0.1, 2500.5, 500, 0.001, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One page serves all cases, so the grid is reset and shown again each time. Otherwise the
        // 10000 points stored by one case would still be there in the next.
        mainWindow.Params().spectralGrid.SetDefaults(&mainWindow.Params());
        messages.texts.clear();
        mainWindow.ShowAsHost(page);
        TypeInto(&page, c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(page.StorePageParams(false), c.result);
        // QStringList{c.message} with an empty message would be a list of one empty text, not an
        // empty list, hence the choice.
        EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(Spectral().minPhotonEnergy, c.minEnergy);
        EXPECT_EQ(Spectral().maxPhotonEnergy, c.maxEnergy);
        EXPECT_EQ(Spectral().numPtsContinuum, c.continuumPoints);
        EXPECT_EQ(Spectral().minLineStrength, c.lineStrength);
        EXPECT_EQ(Spectral().numPtsPerBBTransition, c.pointsPerLine);
        // Storing does not rewrite the box: "500.9" stays visible although 500 was stored.
        EXPECT_EQ(Text(c.edit), QString::fromLatin1(c.typed)) << "the user's text stays";
    }
}

TEST_F(SetupSpectralCheck, AFailingBoxStoresNothingThatPassedBeforeIt)
{
    AddEnergy(QStringLiteral("500"));
    TypeInto(&page, "m_minPhotonEnergyEdit", QStringLiteral("5"));
    // Below the smallest allowed value of 1, and in a different box from the valid change above.
    TypeInto(&page, "m_numPtsPerLineEdit", QStringLiteral("0"));
    EXPECT_EQ(page.StorePageParams(false), 1);
    // The 5 was acceptable by itself, yet the old 0.1 remains: all boxes must pass before the
    // first value is written. The added energy is held back in the same way.
    EXPECT_EQ(Spectral().minPhotonEnergy, 0.1);
    EXPECT_TRUE(ListValues(Spectral().extraPhotonEnergies).empty());
}

TEST_F(SetupSpectralLists, ValuesAreShownAndStoredInTheOrderAdded)
{
    // Neither ascending nor descending, so sorting on the way would be noticed. The nine digits of
    // the second value would be cut to six by default formatting.
    for (const char* text : {"800", "0.000123456789", "150"})
        ASSERT_TRUE(AddEnergy(QString::fromLatin1(text)));
    // An optical depth of 0 is valid, unlike a photon energy of 0, whose range starts at 0.0001.
    for (const char* text : {"2", "0", "0.5"})
        ASSERT_TRUE(AddDepth(QString::fromLatin1(text)));
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()), (QStringList{"800", "0.000123456789", "150"}));
    EXPECT_EQ(FirstColumnTexts(OpticalDepths()), (QStringList{"2", "0", "0.5"}));
    EXPECT_TRUE(ListValues(Spectral().extraPhotonEnergies).empty()) << "nothing reaches the workspace before a store";
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(ListValues(Spectral().extraPhotonEnergies), (std::vector<double>{800, 0.000123456789, 150}));
    EXPECT_EQ(ListValues(Spectral().isoSurfaceOpticalDepths), (std::vector<double>{2, 0, 0.5}));
}

TEST_F(SetupSpectralLists, EachUseOfTheDialogSaysWhatItAsksFor)
{
    // What the dialog showed on opening, copied out because the dialog is gone by the time the
    // checks run.
    struct Seen {
        QString caption, label, entry;
        bool entryFocused;
    };
    // Opens the dialog by the given button, notes its texts and focus, then tries a value that is
    // out of range for both uses.
    const auto look = [&](const char* addButton) {
        Seen seen;
        WhileModal<SimpleAddItemsDlgImpl>([&] { Click(&page, addButton); },
                                          [&](SimpleAddItemsDlgImpl& dialog) {
                                              // Has to be read before anything is typed, since
                                              // typing changes the entry and may move the focus.
                                              seen = {dialog.windowTitle(), dialog.m_label0->text(),
                                                      dialog.m_editBox0->text(),
                                                      dialog.focusWidget() == dialog.m_editBox0};
                                              TypeInto(&dialog, "m_editBox0", QStringLiteral("-1"));
                                              // The -1 is refused with a message and the dialog
                                              // stays open.
                                              Click(&dialog, "m_okButton");
                                              // Closes the dialog after the refusal. Without it
                                              // the modal loop, and with it the click that opened
                                              // it, would not end.
                                              Click(&dialog, "m_cancelButton");
                                          });
        // Already filled here, because the click returns only after the dialog has closed.
        return seen;
    };
    const Seen energy = look("m_addExtraPhotonEnergyBtn");
    EXPECT_EQ(energy.caption, QStringLiteral("Add Photon Energy for Plot Data Generation"));
    EXPECT_EQ(energy.label, QStringLiteral("Photon Energy (eV)"));
    const Seen depth = look("m_addOpticalDepthIsoSurfBtn");
    EXPECT_EQ(depth.caption, QStringLiteral("Add Optical Depths for Generation of Iso-Surfaces"));
    EXPECT_EQ(depth.label, QStringLiteral("Optical Depth"));
    for (const Seen& seen : {energy, depth}) {
        EXPECT_TRUE(seen.entry.isEmpty()) << "the -1 typed before is gone";
        EXPECT_TRUE(seen.entryFocused);
    }
    // One message for each use, naming that use's own label and range, which shows that the shared
    // dialog is set up anew for each list.
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("Value out of range.\n\nAt Label:  Photon Energy (eV)\n\n"
                                          "Allowable range =  [ 0.0001 , 1e+10 ]"),
                           QStringLiteral("Value out of range.\n\nAt Label:  Optical Depth\n\n"
                                          "Allowable range =  [ 0 , 1e+20 ]")}));
    // A refused value followed by Cancel must not leave a row behind.
    EXPECT_TRUE(FirstColumnTexts(ExtraEnergies()).isEmpty());
    EXPECT_TRUE(FirstColumnTexts(OpticalDepths()).isEmpty());
}

TEST_F(SetupSpectralLists, SixteenValuesFillOneListButNotTheOther)
{
    std::vector<double> sixteen;
    // Gives 100, 200 and so on up to 1600, all inside both allowed ranges.
    for (int k = 1; k <= 16; ++k)
        sixteen.push_back(100.0 * k);
    Fill(Spectral().extraPhotonEnergies, sixteen);
    mainWindow.ShowAsHost(page);

    // False means that the dialog never opened: the limit is checked on the click, before a value
    // is asked for.
    EXPECT_FALSE(AddEnergy(QStringLiteral("5000")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Maximum number of extra photon energies set.")});
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()).size(), 16);
    // Each list counts its own rows, so sixteen energies leave room for a depth.
    EXPECT_TRUE(AddDepth(QStringLiteral("1")));
    EXPECT_EQ(FirstColumnTexts(OpticalDepths()), QStringList{"1"});

    Fill(Spectral().isoSurfaceOpticalDepths, sixteen);
    // Showing the page replaces the unstored depth "1" by the sixteen filled in, so the list is
    // exactly full and not one over.
    mainWindow.ShowAsHost(page);
    // Drops the message about the energies, so that only the one about the depths is compared.
    messages.texts.clear();
    EXPECT_FALSE(AddDepth(QStringLiteral("1")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Maximum number of optical depths set.")});
}

TEST_F(SetupSpectralLists, SelectedRowsAreDeletedTogether)
{
    for (const char* text : {"100", "200", "300", "400"})
        AddEnergy(QString::fromLatin1(text));
    AddDepth(QStringLiteral("3"));

    // With nothing selected the click must change nothing and not fall back on some row.
    Click(&page, "m_deleteExtraPhotonEnergyBtn");
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()), (QStringList{"100", "200", "300", "400"})) << "no selection";

    // Rows 0 and 2 are not adjacent on purpose. Removing by remembered index would go wrong here:
    // once 100 is gone, index 2 is 400 and no longer 300.
    ExtraEnergies()->topLevelItem(0)->setSelected(true);
    ExtraEnergies()->topLevelItem(2)->setSelected(true);
    Click(&page, "m_deleteExtraPhotonEnergyBtn");
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()), (QStringList{"200", "400"}));
    EXPECT_EQ(FirstColumnTexts(OpticalDepths()), QStringList{"3"}) << "the other list keeps its values";

    OpticalDepths()->topLevelItem(0)->setSelected(true);
    Click(&page, "m_deleteOpticalDepthIsoSurfBtn");
    EXPECT_TRUE(FirstColumnTexts(OpticalDepths()).isEmpty());
    // Storing must also carry deletions over: the depth list, emptied on the page, ends up empty
    // in the workspace.
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(ListValues(Spectral().extraPhotonEnergies), (std::vector<double>{200, 400}));
    EXPECT_TRUE(ListValues(Spectral().isoSurfaceOpticalDepths).empty());
}

TEST_F(SetupSpectralLists, ACancelledDialogAddsNothing)
{
    AddEnergy(QStringLiteral("100"));
    // Whether the dialog ran is checked too, since an unchanged list would also result if it had
    // never opened.
    const bool ran = WhileModal<SimpleAddItemsDlgImpl>(
        [&] { Click(&page, "m_addExtraPhotonEnergyBtn"); },
        [&](SimpleAddItemsDlgImpl& dialog) {
            TypeInto(&dialog, "m_editBox0", QStringLiteral("250"));
            Click(&dialog, "m_cancelButton");
        });
    EXPECT_TRUE(ran);
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()), QStringList{"100"});
}

TEST_F(SetupSpectralLists, ShowingThePageBeforeAStoreDiscardsAdditions)
{
    // A value already in the workspace tells a reload apart from a mere clearing of the lists.
    Fill(Spectral().extraPhotonEnergies, {300});
    mainWindow.ShowAsHost(page);
    AddEnergy(QStringLiteral("100"));
    AddDepth(QStringLiteral("2"));
    mainWindow.ShowAsHost(page);
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()), QStringList{"300"});
    EXPECT_TRUE(FirstColumnTexts(OpticalDepths()).isEmpty());
    // Storing after the reload shows that the discarded rows are not kept somewhere behind the
    // widgets.
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(ListValues(Spectral().extraPhotonEnergies), std::vector<double>{300});
}

// A workspace may hold more than the page adds and a points-per-edge value
// the page cannot show: it is shown and stored as it is.
TEST_F(SetupSpectralLists, AWorkspaceBeyondThePagesLimitsIsKeptUnchanged)
{
    LoadFixture("single_cell_extra_energies.spw");
    // These two guard the fixture: if it no longer exceeded the limit of 16, the checks below
    // would prove nothing.
    ASSERT_EQ(Spectral().extraPhotonEnergies.count(), 17);
    ASSERT_EQ(Spectral().numPtsPerBFTransition, 60);
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()).size(), 17);
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()).front(), QStringLiteral("150"));
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()).back(), QStringLiteral("550"));
    EXPECT_EQ(FirstColumnTexts(OpticalDepths()), (QStringList{"0", "1.5"}));
    // The list is already past the limit with 17, so the test for a full list must cover more than
    // 16 and not just exactly 16.
    EXPECT_FALSE(AddEnergy(QStringLiteral("600")));
    // All 17 energies and the hidden 60 points per edge must come through a show and a store.
    ExpectShowAndStoreKeep(mainWindow, page, Spectral());
    // The only message is the one from the refused addition, so showing and storing an overfull
    // list must stay silent.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Maximum number of extra photon energies set.")});
}

TEST_F(SetupSpectralLists, APageStoredAndSavedShowsTheSameAfterReopening)
{
    TypeInto(&page, "m_minPhotonEnergyEdit", QStringLiteral("250.123456"));
    TypeInto(&page, "m_maxPhotonEnergyEdit", QStringLiteral("3000"));
    TypeInto(&page, "m_numContinuumPointsEdit", QStringLiteral("750"));
    TypeInto(&page, "m_minLineStrengthEdit", QStringLiteral("2e-5"));
    TypeInto(&page, "m_numPtsPerLineEdit", QStringLiteral("21"));
    AddEnergy(QStringLiteral("1234.5"));
    AddEnergy(QStringLiteral("400"));
    AddDepth(QStringLiteral("1e3"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    // Taken after the store and before the file is written, so it covers the whole grid, including
    // values that no box shows.
    const std::string stored = WrittenText(Spectral());

    TempDir temp;
    SaveAndReopen(mainWindow, QString::fromStdString((temp.path() / "grid.spw").string()));
    // The page still displays what was typed, so it has to be shown again before its texts say
    // anything about the reopened file.
    mainWindow.ShowAsHost(page);
    EXPECT_EQ(Text("m_minPhotonEnergyEdit"), QStringLiteral("250.123456"));
    EXPECT_EQ(Text("m_maxPhotonEnergyEdit"), QStringLiteral("3000"));
    EXPECT_EQ(Text("m_numContinuumPointsEdit"), QStringLiteral("750"));
    // Typed as 2e-5: the value returns but its spelling is normalized, as with the depth 1e3,
    // which comes back as 1000.
    EXPECT_EQ(Text("m_minLineStrengthEdit"), QStringLiteral("2e-05"));
    EXPECT_EQ(Text("m_numPtsPerLineEdit"), QStringLiteral("21"));
    EXPECT_EQ(FirstColumnTexts(ExtraEnergies()), (QStringList{"1234.5", "400"}));
    EXPECT_EQ(FirstColumnTexts(OpticalDepths()), QStringList{"1000"});
    // Equal written text means that no stored field was lost or rounded by saving and opening,
    // beyond what the boxes above reveal.
    EXPECT_EQ(WrittenText(Spectral()), stored);
}

}  // namespace
}  // namespace didevod::test
