/*
 * Checks the combo box lookup, the missing-file prompt and the bridge that carries workspace
 * messages to the application's own messages or to stdout. A test queues its answers in `dialogs`
 * before the call that asks, then reads there what was shown. No-GUI mode, the application name
 * and the message sink outlive a test, so the fixture sets the first two before each test and
 * clears the sink after it.
 */
#include "app/message_helpers.h"
#include "app/widget_helpers.h"
#include "app/workspace_message_bridge.h"
#include "tests/app/scripted_dialogs.h"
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
        // Static because QApplication keeps references to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process; where one exists already, it is used and
        // `application` stays null.
        if (QApplication::instance() == nullptr)
            application = new QApplication(argc, argv);
    }

    void SetUp() override
    {
        // Two tests below switch no-GUI mode on and leave it so.
        SetNoGuiMode(false);
        SetApplicationName(QStringLiteral("DIDEVOD"));
    }

    // A window handed to the bridge is local to the test body and gone by now, so a sink left in
    // place could outlive it.
    void TearDown() override { workspace_messages::SetSink(nullptr); }

    static QApplication* application;
    didevod::test::ScriptedDialogs dialogs;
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
    // The text may match anywhere in an item, and the first match wins: "ical" is in both
    // Spherical (1) and Cylindrical (2) and gives 1.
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
    EXPECT_TRUE(BrowseForMissingFileDialog(QStringLiteral("/gone"), QStringLiteral("c"), 0).isEmpty());
    EXPECT_TRUE(BrowseForMissingFileDialog(QStringLiteral("/gone"), QStringLiteral("c"), 2).isEmpty());
    // Mode 1 is the one that asks, as the next test shows, so here no-GUI mode alone must keep the
    // question back.
    SetNoGuiMode(true);
    EXPECT_TRUE(BrowseForMissingFileDialog(QStringLiteral("/gone"), QStringLiteral("c"), 1).isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WorkspaceWidgetHelpersTest, BrowsingAsksFirstAndThenOffersTheFileChooser)
{
    // Cancel must end the call before the file chooser: two calls leave two messages but one
    // chooser.
    dialogs.WillAnswer(QStringLiteral("Cancel"));
    EXPECT_TRUE(BrowseForMissingFileDialog(QStringLiteral("/gone"), QStringLiteral("Setup"), 1).isEmpty());
    dialogs.WillAnswer(QStringLiteral("Yes"));
    dialogs.WillChoose(QStringLiteral("/found.exo"));
    EXPECT_EQ(BrowseForMissingFileDialog(QStringLiteral("/gone"), QStringLiteral("Setup"), 1),
              QStringLiteral("/found.exo"));
    // An ASSERT, since the lines after it index into the list.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Setup"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("The file /gone cannot be accessed. \nBrowse for the file?"));
    EXPECT_EQ(dialogs.messages[0].buttons, (QStringList{"Yes", "Cancel"}));
    // An index into the buttons above: Escape means Cancel.
    EXPECT_EQ(dialogs.messages[0].escapeButton, 1);
    ASSERT_EQ(dialogs.choosers.size(), 1u);
    EXPECT_EQ(dialogs.choosers[0].kind, ChooserKind::OpenFile);
}

TEST_F(WorkspaceWidgetHelpersTest, BridgeShowsWorkspaceMessagesAsApplicationMessages)
{
    QMainWindow window;
    RegisterWorkspaceMessageBridge(&window);
    workspace_messages::ShowWarning(QStringLiteral("No geometry type set."));
    workspace_messages::ShowInformation(QStringLiteral("<b>done</b>"), true);
    // Only the question needs a scripted answer; the two notices before it return without one.
    dialogs.WillAnswer(QStringLiteral("Continue"));
    EXPECT_EQ(workspace_messages::AskContinueOrCancel(QStringLiteral("Go on?")), 0);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("DIDEVOD Warning"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("No geometry type set."));
    EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Information);
    EXPECT_TRUE(dialogs.messages[1].richText);
    EXPECT_EQ(dialogs.messages[2].buttons, (QStringList{"Continue", "Cancel"}));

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
    // The caption and the status text are both absent from the output; only the warning's text and
    // a closing newline are printed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Workspace file not found. \n\n   File:  /w/a.spw\n");
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
