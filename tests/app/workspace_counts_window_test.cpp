// A workspace whose count lies beyond what the set-up pages allow is refused
// when the window opens it: a warning names the field and its range, and
// the workspace open before stays, so no page or display window works with
// the count.

#include "app/file_menu.h"
#include "tests/app/shipped_example_window.h"
#include "tests/support/file_text.h"
#include "workspace/workspace_data.h"

#include <gtest/gtest.h>

#include <string>

namespace didevod::test {
namespace {

TEST(WorkspaceCountsInTheWindow, ACopyWithTooManySectorsIsRefusedWithTheFieldsRange)
{
    ShippedExampleWindow example("xy_short_characteristics.spw");
    const std::filesystem::path copy = example.workspace.parent_path() / "many_sectors.spw";
    std::string text = ReadFileText(example.workspace);
    const std::string line = "Number of repeating sectors   = 1";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line.size(), "Number of repeating sectors   = 100000000");
    WriteFileText(copy, text);

    example.dialogs.messages.clear();
    EXPECT_EQ(example.window->FileMenu().LoadWorkspace(QString::fromStdString(copy.string())),
              WorkspaceData::kCountOutOfRange);
    ASSERT_EQ(example.dialogs.Texts().size(), 1u);
    EXPECT_TRUE(example.dialogs.Texts().front().endsWith(
        "Value out of range.\n\nAt Label:  Number of repeating sectors\n\nAllowable range =  [ 1 , 1000 ]"))
        << example.dialogs.Texts().front().toStdString();
    EXPECT_EQ(example.window->Workspace().current().geometry.numRepeatingSectors, 1);
    EXPECT_EQ(example.window->GetWorkspaceName(), QStringLiteral("xy_short_characteristics.spw"));
}

}  // namespace
}  // namespace didevod::test
