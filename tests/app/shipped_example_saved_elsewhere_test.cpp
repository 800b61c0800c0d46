// A shipped example saved with File > Save As into another folder, as a
// user keeps a copy of it: reopened, the copy finds every file it names,
// and it runs, started from inside its folder, to the results of the
// example itself.

#include "app/file_menu.h"
#include "tests/app/batch_results.h"
#include "tests/app/page_visits.h"
#include "tests/app/shipped_example_window.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <unistd.h>

namespace didevod::test {
namespace {

// Examples that name, between them, a file of every kind a workspace names:
// a simulation file and an atomic model, an incident-flux file, a
// backlighter spectrum, an opaque emitter's spectrum, opacity tables and
// filter response functions.
constexpr const char* kExamplesNamingFiles[] = {
    "exodus_rz.spw",      "cylinder_incident_flux.spw", "foil_spot_file_backlighter.spw",
    "opaque_emitter.spw", "single_cell_regrouped.spw",  "sphere_disk_filters.spw",
};

// A folder in the build tree beside the program, not among the temporary
// folders: unrelated to the folder of the example. (Not in the current
// directory, which a run in the window may have moved.) Removed at the end.
class ScratchDir {
public:
    ScratchDir()
        : path_(fs::path(DIDEVOD_EXECUTABLE).parent_path() / ("saved-elsewhere-" + std::to_string(getpid())))
    {
        fs::create_directories(path_);
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

class ShippedExampleSavedElsewhere : public testing::TestWithParam<const char*> {
protected:
    ShippedExampleWindow example{GetParam(), "examples"};
    TempDir originalOut;
};

TEST_P(ShippedExampleSavedElsewhere, CopyInASiblingASubfolderALinkedAndAnUnrelatedFolderRunsToTheSameResults)
{
    const fs::path home = example.user.home.Path();
    const batch_outcome original = run_batch(example.workspace, "run", originalOut.path(), home);
    ASSERT_EQ(original.status, 0) << original.out;

    ScratchDir unrelated;
    const fs::path root = example.dir.path();
    // A folder reached through a link: a run started inside it sees the
    // folder under its physical path.
    fs::create_directories(root / "deep" / "real");
    fs::create_directory_symlink(root / "deep" / "real", root / "linked");
    const struct {
        const char* name;
        fs::path folder;
    } copies[] = {
        {"sibling", root / "copies"},
        {"subfolder", root / "examples" / "saved"},
        {"through a link", root / "linked"},
        {"unrelated", unrelated.path()},
    };
    const auto visitEveryPage = [&] {
        for (const PageButton button : kPageButtons)
            std::invoke(button, *example.window->PrimaryWidget());
    };
    // Each copy is saved from the one before, reopened. The page shown at
    // the Save As, and every page after it, stores the names of the copy.
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.name);
        fs::create_directories(copy.folder);
        const fs::path saved = copy.folder / GetParam();
        example.dialogs.WillChoose(Q(saved));
        ASSERT_EQ(example.window->FileMenu().SaveWorkspaceFileAs(), 0);
        visitEveryPage();
        example.window->SaveWorkspace();
        ASSERT_EQ(example.window->FileMenu().LoadWorkspace(Q(saved)), 0);
        visitEveryPage();
        ASSERT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();

        // Run from inside the copy's folder, named relative to it.
        TempDir out;
        const std::string inside = fs::canonical(copy.folder).string();
        const batch_outcome run = run_batch(QStringLiteral(DIDEVOD_EXECUTABLE), {}, fs::path(GetParam()), "run",
                                            out.path(), home, [&inside] {
                                                if (chdir(inside.c_str()) != 0)
                                                    _exit(125);
                                            });
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_GT(ExpectSameResults(originalOut.path(), out.path(), "run"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExampleSavedElsewhere, testing::ValuesIn(kExamplesNamingFiles),
                         ExampleName);

// A simulation file that is a link to a version kept elsewhere: the copy
// saved in a sibling folder names the link, so that re-pointing the link to
// another version re-points the copy, and runs with the version it points to.
TEST(ShippedExampleSavedElsewhereWithLinks, ACopyNamesALinkedSimulationFileByTheLink)
{
    ShippedExampleWindow example("exodus_rz.spw", "examples");
    const fs::path root = example.dir.path();
    const fs::path mesh = root / "examples" / "data" / "exodus_rz.exo";
    fs::create_directories(root / "store");
    fs::rename(mesh, root / "store" / "exodus_rz_v3.exo");
    fs::create_symlink(fs::path("..") / ".." / "store" / "exodus_rz_v3.exo", mesh);
    ASSERT_EQ(example.window->FileMenu().LoadWorkspace(Q(example.workspace)), 0);

    const fs::path saved = root / "copies" / "exodus_rz.spw";
    fs::create_directories(saved.parent_path());
    example.dialogs.WillChoose(Q(saved));
    ASSERT_EQ(example.window->FileMenu().SaveWorkspaceFileAs(), 0);
    EXPECT_EQ(example.window->Workspace().current().simType.hydroFileName,
              QStringLiteral("../examples/data/exodus_rz.exo"));
    EXPECT_NE(ReadFileText(saved).find("Hydro file name               = ../examples/data/exodus_rz.exo\n"),
              std::string::npos);

    fs::copy_file(root / "store" / "exodus_rz_v3.exo", root / "store" / "exodus_rz_v4.exo");
    fs::remove(mesh);
    fs::create_symlink(fs::path("..") / ".." / "store" / "exodus_rz_v4.exo", mesh);
    fs::remove(root / "store" / "exodus_rz_v3.exo");
    TempDir out;
    const batch_outcome run = run_batch(saved, "run", out.path(), example.user.home.Path());
    EXPECT_EQ(run.status, 0) << run.out;
}

}  // namespace
}  // namespace didevod::test
