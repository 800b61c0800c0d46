// A workspace whose count lies beyond what the set-up pages allow, where
// the run or a display window uses it, is refused when the window opens it:
// a warning names the field and its range, and the workspace open before
// stays, so no page or display window works with the count. A count that
// nothing uses opens and runs as written, and a sector count that does not
// fit the mesh is refused before the run.

#include "app/file_menu.h"
#include "setup/page_host.h"
#include "tests/app/batch_results.h"
#include "tests/app/page_visits.h"
#include "tests/app/shipped_example_window.h"
#include "tests/support/file_text.h"
#include "workspace/workspace_data.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace didevod::test {
namespace {

// A copy of the example (or of `from` beside it) beside it, named `name`,
// with the value of the line that carries `label` set to `value`.
fs::path CopyWithValue(const ShippedExampleWindow& example, const char* name, const std::string& label,
                       const std::string& value, const fs::path& from = {})
{
    std::string text = ReadFileText(from.empty() ? example.workspace : from);
    const std::size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    const std::size_t valueBegin = text.find("= ", at) + 2;
    text.replace(valueBegin, text.find('\n', valueBegin) - valueBegin, value);
    const fs::path copy = example.workspace.parent_path() / name;
    WriteFileText(copy, text);
    return copy;
}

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
        "Value out of range.\n\nAt Label:  Number of repeating sectors\n\nAllowable range =  [ 0 , 1000 ]"))
        << example.dialogs.Texts().front().toStdString();
    EXPECT_EQ(example.window->Workspace().current().geometry.numRepeatingSectors, 1);
    EXPECT_EQ(example.window->GetWorkspaceName(), QStringLiteral("xy_short_characteristics.spw"));
}

// A count the run takes as one (sectors below 2) or does not use opens as
// written: the planar slab takes one sector whatever its count, an X-Y
// mesh one for a count of 0 (an empty sectors edit stores 0), even shown as
// its repetition's count, and the slab's orthographic projection a point
// backlighter whatever the spot's points. Each copy keeps its count
// through the pages and a save, and runs to the results of the example
// itself.
TEST(WorkspaceCountsInTheWindow, CountsTheRunTakesAsOneOrDoesNotUseOpenAsWrittenAndRunAsTheExample)
{
    const auto sectors = [](const WorkspaceRunParams& set) { return set.geometry.numRepeatingSectors; };
    const struct {
        const char* example;
        std::vector<std::pair<std::string, std::string>> values;  // the count's line last
        int (*opened)(const WorkspaceRunParams&);
    } cases[] = {
        {"exodus_1d.spw", {{"Number of repeating sectors", "0"}}, sectors},
        {"exodus_1d.spw", {{"Number radial points", "1"}},
         [](const WorkspaceRunParams& set) { return set.backlighter.numRadialPoints; }},
        {"xy_short_characteristics.spw", {{"Number of repeating sectors", "0"}}, sectors},
        {"xy_short_characteristics.spw", {{"Transformation ID", "1"}, {"Number of repeating sectors", "0"}}, sectors},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.example) + ": " + c.values.back().first);
        ShippedExampleWindow example(c.example);
        const fs::path home = example.user.home.Path();
        TempDir exampleOut;
        ASSERT_EQ(run_batch(example.workspace, "run", exampleOut.path(), home).status, 0);
        fs::path copy = example.workspace;
        for (const auto& [label, value] : c.values)
            copy = CopyWithValue(example, "counts.spw", label, value, copy);
        const int count = std::stoi(c.values.back().second);
        example.dialogs.messages.clear();
        ASSERT_EQ(example.window->FileMenu().LoadWorkspace(QString::fromStdString(copy.string())), 0);
        // Every page shown and stored, and the workspace saved: the count stays.
        for (const PageButton button : kPageButtons)
            std::invoke(button, *example.window->PrimaryWidget());
        example.window->SaveWorkspace();
        EXPECT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();
        EXPECT_EQ(c.opened(example.window->Workspace().current()), count);
        WorkspaceData reread;
        QFile saved(QString::fromStdString(copy.string()));
        ASSERT_EQ(reread.ReadWorkspace(saved, true), 0);
        EXPECT_EQ(c.opened(reread.current()), count);

        TempDir out;
        const batch_outcome run = run_batch(copy, "run", out.path(), home);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_GT(ExpectSameResults(exampleOut.path(), out.path(), "run"), 0);
    }
}

// The pie example's mesh is a quarter ring: 4 sectors close it. Another
// count is refused before the run, naming the field and the count that
// fits: in the window on the geometry page, in batch with status 2.
TEST(WorkspaceCountsInTheWindow, ASectorCountThatDoesNotFitTheMeshIsRefusedBeforeTheRun)
{
    ShippedExampleWindow example("pie_short_characteristics.spw");
    for (const char* sectors : {"1000", "3", "8"}) {
        SCOPED_TRACE(sectors);
        const fs::path copy = CopyWithValue(example, "sectors.spw", "Number of repeating sectors", sectors);
        const std::string refusal = "Number of repeating sectors = " + std::string(sectors) +
                                    " does not fit the mesh of the simulation file: its slice spans 90 degrees "
                                    "about the z axis, and 4 sectors close it into a ring.\n\nSet the number of "
                                    "repeating sectors to 4.";

        TempDir batchOut;
        const batch_outcome batch = run_batch(copy, "run", batchOut.path(), example.user.home.Path());
        EXPECT_EQ(batch.status, 2);
        EXPECT_NE(batch.out.find(refusal), std::string::npos) << batch.out;
        EXPECT_FALSE(fs::exists(batchOut.path() / "run"));

        ASSERT_EQ(example.window->FileMenu().LoadWorkspace(QString::fromStdString(copy.string())), 0);
        example.dialogs.messages.clear();
        TempDir windowOut;
        AnswerRunDialog(windowOut.path(), QStringLiteral("run"));
        QAction* start = StartItem(*example.window);
        ASSERT_NE(start, nullptr);
        start->trigger();
        EXPECT_EQ(example.dialogs.Texts(), std::vector<QString>{QString::fromStdString(refusal)});
        EXPECT_EQ(example.window->GetPageHost().CurrentPage(), example.window->GetPage(SetupPageId::Geometry));
        EXPECT_FALSE(example.window->IsRunActive());
        EXPECT_FALSE(fs::exists(windowOut.path() / "run"));
    }
}

}  // namespace
}  // namespace didevod::test
