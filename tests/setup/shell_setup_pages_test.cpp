/*
 * Checks what holds for the setup pages as a set, made by one CreateSetupPages call under a common
 * frame. The tests look at their order and parent, at how a page behaves when it has nothing to
 * store, and at what happens when the simulation file cannot be read. Pages are shown through the
 * fake main window's ShowAsHost, whose result is 0 or the status of the failed file read.
 */
#include "setup/setup_page.h"
#include "setup/setup_page_set.h"
#include "tests/setup/page_harness.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

TEST(ShellSetupPages, TheFourteenPagesAreMadeInLayoutOrderInsideTheFrame)
{
    FakeMainWindow mainWindow;
    QWidget frame;
    const SetupPageSet pages = CreateSetupPages(&frame, mainWindow);
    const char* forms[kSetupPageCount] = {
        "SimTypeParamsWgt",  "GeometryParamsWgt",   "HydroVarsParamsWgt",     "SingleCellParamsWgt",
        "PDBParamsWgt",      "PICParamsWgt",        "MaterialParamsWgt",      "AtomicDataParamsWgt",
        "KineticsModelParamsWgt", "RadSourceParamsWgt", "BacklighterParamsWgt", "DetectorParamsWgt",
        "SpectralParamsWgt", "TimeRunParamsWgt",
    };
    // The position in `forms` is the page's index, so one wrong place in the layout order fails
    // under that form's name.
    for (int i = 0; i < kSetupPageCount; ++i) {
        SCOPED_TRACE(forms[i]);
        SetupPage* page = pages.Page(PageAt(i));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->PageWidget()->objectName(), QString::fromLatin1(forms[i]));
        EXPECT_EQ(page->PageWidget()->parentWidget(), &frame);
        EXPECT_EQ(pages.IdOf(page), PageAt(i));
    }
    // The frame's direct children are the pages and nothing else: a layout or dialog parented to
    // it would raise the count.
    EXPECT_EQ(frame.children().size(), kSetupPageCount);
    EXPECT_EQ(pages.IdOf(nullptr), std::nullopt);
    EXPECT_TRUE(mainWindow.calls.empty());
}

TEST(ShellSetupPages, APageWithoutItsFormShowsItselfAndStoresNothing)
{
    FakeMainWindow mainWindow;
    PageMessages messages;
    QWidget frame;
    const SetupPageSet pages = CreateSetupPages(&frame, mainWindow);
    frame.show();
    SetupPage* atomicData = pages.Page(SetupPageId::AtomicData);
    // Hidden first, so that being visible later is the work of ShowAsHost. The frame has to be
    // shown as well, because a child of a hidden parent never counts as visible.
    atomicData->PageWidget()->hide();
    const std::string before = WrittenText(mainWindow.Params().atomicData);
    EXPECT_EQ(mainWindow.ShowAsHost(*atomicData), 0);
    EXPECT_TRUE(atomicData->PageWidget()->isVisible());
    EXPECT_EQ(atomicData->StorePageParams(true), 0);
    EXPECT_EQ(WrittenText(mainWindow.Params().atomicData), before);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Until their forms are built, the pages that need the simulation file read
// it before they show themselves, so that the host falls back from them.
TEST(ShellSetupPages, AnUnbuiltPageThatNeedsTheFileIsNotShownWhenTheFileCannotBeRead)
{
    FakeMainWindow mainWindow;
    PageMessages messages;
    QWidget frame;
    const SetupPageSet pages = CreateSetupPages(&frame, mainWindow);
    frame.show();
    mainWindow.Params().simType.hydroFileName = QStringLiteral("/data/plasma.exo");
    // A nonzero result makes every read fail; the same 4 has to come back from ShowAsHost.
    mainWindow.hydroFile.result = 4;
    for (SetupPageId id : {SetupPageId::Geometry, SetupPageId::HydroVars, SetupPageId::Pdb, SetupPageId::Pic,
                           SetupPageId::Materials, SetupPageId::SimulationTimes}) {
        SCOPED_TRACE(PageIndex(id));
        SetupPage* page = pages.Page(id);
        page->PageWidget()->hide();
        EXPECT_EQ(mainWindow.ShowAsHost(*page), 4);
        EXPECT_FALSE(page->PageWidget()->isVisible());
    }
    // Six pages and six reads: a failed read is not remembered, so each page tries the file again.
    EXPECT_EQ(mainWindow.hydroFile.reads, 6);
}

}  // namespace
}  // namespace didevod::test
