/*
 * With no sink installed, messages go to standard output with surrounding blank space trimmed,
 * questions return a fixed answer without waiting for input, and a fatal error ends the process
 * with status 1.
 */
#include "workspace/workspace_messages.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkspaceMessagesTest, WithoutASinkMessagesArePrintedAndQuestionsAnsweredAsInABatchRun)
{
    workspace_messages::SetSink(nullptr);
    testing::internal::CaptureStdout();
    workspace_messages::ShowWarning(QStringLiteral("\n\n  No geometry type set.  \n"));
    workspace_messages::ShowInformation(QStringLiteral("Done."));
    EXPECT_EQ(workspace_messages::AskContinueOrCancel(QStringLiteral("Continue?")), 0);
    EXPECT_FALSE(workspace_messages::AskWarningYesNo(QStringLiteral("Overwrite?")));
    // Neither the status text nor the file request may print: the expected output ends with the
    // second question.
    workspace_messages::ShowStatusText(QStringLiteral("Ready..."), 3000);
    EXPECT_TRUE(workspace_messages::BrowseForMissingFile(QStringLiteral("/a"), QStringLiteral("c"), 1).isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "No geometry type set.\nDone.\nContinue?\nOverwrite?\n");
}

TEST(WorkspaceMessagesDeathTest, FatalErrorWithoutASinkPrintsAndEndsWithStatusOne)
{
    // Threadsafe style re-executes the test binary for the child instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            workspace_messages::SetSink(nullptr);
            workspace_messages::ShowFatalError(QStringLiteral("Stopped."));
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
