#include "setup/main_window_services.h"
#include "setup/setup_page.h"
#include "setup/setup_page_set.h"

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "setup_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// The main window as pages that only show themselves see it: never asked.
class MockServices : public MainWindowServices {
public:
    MOCK_METHOD(WorkspaceData&, Workspace, (), (override));
    MOCK_METHOD(PageHost&, GetPageHost, (), (override));
    MOCK_METHOD(SetupPage*, GetPage, (SetupPageId), (override));
    MOCK_METHOD(SetupPreferences&, GetPreferences, (), (override));
    MOCK_METHOD(PeriodicTableSelectorImpl&, GetPeriodicTableSelector, (), (override));
    MOCK_METHOD(TableCopyBuffer&, GetTableCopyBuffer, (), (override));
    MOCK_METHOD(QDialog*, GetMathParserDefsDlg, (), (override));
    MOCK_METHOD(QString, GetProductName, (), (const, override));
    MOCK_METHOD(const QPixmap&, GetApplicationIcon, (), (const, override));
    MOCK_METHOD(bool, IsOpenGLAvailable, (), (const, override));
    MOCK_METHOD(QString, GetWorkspaceDir, (), (const, override));
    MOCK_METHOD(int, ReadHydroFile, (bool), (override));
    MOCK_METHOD(bool, IsHydroFileRead, (), (const, override));
    MOCK_METHOD(void, ClearHydroFileRead, (), (override));
    MOCK_METHOD(void, CloseHydroFile, (), (override));
    MOCK_METHOD(void, SetSingleCellMode, (), (override));
    MOCK_METHOD(void, SetHydroFileMode, (), (override));
    MOCK_METHOD(void, HideDisplayWindows, (), (override));
    MOCK_METHOD(bool, IsWorkspaceModified, (), (const, override));
    MOCK_METHOD(void, SetWorkspaceModified, (bool), (override));
    MOCK_METHOD(bool, IsRunActive, (), (const, override));
    MOCK_METHOD(void, ShowHelpPage, (const QString&), (override));
    MOCK_METHOD(QString, ChooseOpenFile, (const QString&, const QString&, const QString&), (override));
    MOCK_METHOD(QString, ChooseSaveFile, (const QString&, const QString&, const QString&), (override));
    MOCK_METHOD(QString, ChooseDirectory, (const QString&, const QString&), (override));
};

TEST(shell_setup_pages, TheFourteenPagesAreMadeInLayoutOrderInsideTheFrame)
{
    Application();
    QWidget frame;
    testing::StrictMock<MockServices> services;
    const SetupPageSet pages = CreateSetupPages(&frame, services);
    const char* forms[kSetupPageCount] = {
        "SimTypeParamsWgt",  "GeometryParamsWgt",   "HydrocodeVarsParamsWgt", "SingleCellParamsWgt",
        "PDBParamsWgt",      "PICParamsWgt",        "MaterialParamsWgt",      "AtomicDataParamsWgt",
        "KineticsModelParamsWgt", "RadSourceParamsWgt", "BacklighterParamsWgt", "DetectorParamsWgt",
        "SpectralParamsWgt", "TimeRunParamsWgt",
    };
    for (int i = 0; i < kSetupPageCount; ++i) {
        SCOPED_TRACE(forms[i]);
        SetupPage* page = pages.Page(PageAt(i));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->PageWidget()->objectName(), QString::fromLatin1(forms[i]));
        EXPECT_EQ(page->PageWidget()->parentWidget(), &frame);
        EXPECT_EQ(pages.IdOf(page), PageAt(i));
    }
    EXPECT_EQ(frame.children().size(), kSetupPageCount);
    EXPECT_EQ(pages.IdOf(nullptr), std::nullopt);
}

TEST(shell_setup_pages, APageWithoutItsFormShowsItselfAndStoresNothing)
{
    Application();
    QWidget frame;
    testing::StrictMock<MockServices> services;
    const SetupPageSet pages = CreateSetupPages(&frame, services);
    frame.show();
    SetupPage* geometry = pages.Page(SetupPageId::Geometry);
    geometry->PageWidget()->hide();
    EXPECT_EQ(geometry->ShowPage(), 0);
    EXPECT_TRUE(geometry->PageWidget()->isVisible());
    EXPECT_EQ(geometry->StorePageParams(true), 0);
    EXPECT_EQ(pages.Page(SetupPageId::SimType)->StorePageParams(false), 0);
}

}  // namespace
