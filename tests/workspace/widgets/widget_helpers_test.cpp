#include "app/message_helpers.h"
#include "app/message_presenter.h"
#include "app/widget_helpers.h"
#include "app/workspace_message_bridge.h"
#include "workspace/workspace_messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QStatusBar>

#include <memory>
#include <vector>

namespace {

class WorkspaceWidgetHelpersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "workspace_widgets_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            application = new QApplication(argc, argv);
    }

    void SetUp() override
    {
        SetNoGuiMode(false);
        SetApplicationName(QStringLiteral("DIDEVOD"));
        SetMessagePresenter([this](const MessageRequest& request) {
            shown.push_back(request);
            return 0;
        });
    }

    void TearDown() override
    {
        SetMessagePresenter({});
        workspace_messages::SetSink(nullptr);
    }

    static QApplication* application;
    std::vector<MessageRequest> shown;
};

QApplication* WorkspaceWidgetHelpersTest::application = nullptr;

TEST_F(WorkspaceWidgetHelpersTest, ComboBoxItemIsFoundByTextIgnoringCase)
{
    QComboBox box;
    EXPECT_EQ(FindComboBoxItem(&box, QStringLiteral("Planar")), -1);
    box.addItems({QStringLiteral("Planar"), QStringLiteral("Spherical"), QStringLiteral("Cylindrical")});
    struct Case {
        const char* text;
        int index;
    };
    for (const Case& c : {Case{"SPHER", 1}, Case{"planar", 0}, Case{"ical", 1}, Case{"ar", 0},
                          Case{"Cartesian", -1}}) {
        EXPECT_EQ(FindComboBoxItem(&box, QString::fromLatin1(c.text)), c.index) << c.text;
    }
}

TEST_F(WorkspaceWidgetHelpersTest, ApplicationNameIsACopyOfTheCaptionName)
{
    EXPECT_EQ(GetApplicationName(), QStringLiteral("DIDEVOD"));
}

TEST_F(WorkspaceWidgetHelpersTest, BrowsingAsksNothingOutsideItsModeOrWithoutAWindow)
{
    EXPECT_TRUE(BrowseForMissingFileDialog(QStringLiteral("/gone"), QStringLiteral("c"), 0, nullptr).isEmpty());
    EXPECT_TRUE(BrowseForMissingFileDialog(QStringLiteral("/gone"), QStringLiteral("c"), 2, nullptr).isEmpty());
    SetNoGuiMode(true);
    EXPECT_TRUE(BrowseForMissingFileDialog(QStringLiteral("/gone"), QStringLiteral("c"), 1, nullptr).isEmpty());
}

TEST_F(WorkspaceWidgetHelpersTest, BridgeShowsWorkspaceMessagesAsApplicationMessages)
{
    QMainWindow window;
    RegisterWorkspaceMessageBridge(&window);
    workspace_messages::ShowWarning(QStringLiteral("No geometry type set."));
    workspace_messages::ShowInformation(QStringLiteral("<b>done</b>"), true);
    EXPECT_EQ(workspace_messages::AskContinueOrCancel(QStringLiteral("Go on?")), 0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("DIDEVOD Warning"));
    EXPECT_EQ(shown[0].text, QStringLiteral("No geometry type set."));
    EXPECT_EQ(shown[1].kind, MessageKind::Information);
    EXPECT_TRUE(shown[1].richText);
    EXPECT_EQ(shown[2].kind, MessageKind::ContinueOrCancel);

    workspace_messages::ShowStatusText(QStringLiteral("Reading workspace..."), 0);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Reading workspace..."));
}

TEST_F(WorkspaceWidgetHelpersTest, CaptionedWarningIsPrintedInBatchMode)
{
    RegisterWorkspaceMessageBridge(nullptr);
    SetNoGuiMode(true);
    testing::internal::CaptureStdout();
    workspace_messages::ShowWarning(QStringLiteral("Workspace file not found. \n\n   File:  /w/a.spw"),
                                    QStringLiteral("DIDEVOD"));
    workspace_messages::ShowStatusText(QStringLiteral("Ready..."), 3000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Workspace file not found. \n\n   File:  /w/a.spw\n");
    EXPECT_TRUE(shown.empty());
}

}  // namespace
