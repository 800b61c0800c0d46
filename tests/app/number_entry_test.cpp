#include "app/message_helpers.h"
#include "app/workspace_message_bridge.h"
#include "setup/number_entry.h"
#include "tests/app/test_application.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// With -b the application has no boxes: a refused number is a line on
// standard output, and a quiet check prints nothing.
TEST(NumberEntry, WithoutAGuiTheMessageGoesToStandardOutput)
{
    didevod::test::TestApplication();
    RegisterWorkspaceMessageBridge(nullptr);
    SetNoGuiMode(true);
    QLineEdit empty;
    QLineEdit tooLarge(QStringLiteral("2e3"));
    bool ok = true;

    testing::internal::CaptureStdout();
    GetLineEditDouble(&empty, QStringLiteral("Temperature:"), 0.0, 1e6, &ok, true);
    GetLineEditInt(&tooLarge, QStringLiteral("N:"), 1, 1000, &ok, false);
    const std::string printed = testing::internal::GetCapturedStdout();
    SetNoGuiMode(false);

    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, "Problem Converting Value to a Double\n\nAt Label:  Temperature:\n");
}

}  // namespace
