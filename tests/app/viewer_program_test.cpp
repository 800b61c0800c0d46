// The viewer a run offers to start is the one of the program's own build or
// installation, never one that a link in the source tree points to.

#include "app/manual_pages.h"
#include "app/viewer_program.h"
#include "tests/support/file_text.h"
#include "tests/support/qt_path.h"
#include "tests/support/temp_dir.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using didevod::test::Q;

void StandInProgram(const fs::path& path)
{
    didevod::test::WriteFileText(path, "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_all);
}

// A clone of the sources built in its build/ folder, whose bin/ holds a
// link to another checkout's viewer; an installation; a build whose viewer
// is missing (the path names the installation's, for the message).
TEST(ViewerProgram, EachBuildAndInstallationStartsItsOwnViewer)
{
    const didevod::test::TempDir tmp;
    const fs::path root = tmp.path();
    StandInProgram(root / "other" / "build" / "Dodazud");
    fs::create_directories(root / "clone" / "bin");
    fs::create_symlink(root / "other" / "build" / "Dodazud", root / "clone" / "bin" / "Dodazud");
    StandInProgram(root / "clone" / "build" / "didevod");
    StandInProgram(root / "clone" / "build" / "Dodazud");
    StandInProgram(root / "install" / "bin" / "didevod");
    StandInProgram(root / "install" / "bin" / "Dodazud");
    fs::create_directories(root / "unbuilt" / "build");

    const struct {
        const char* what;
        fs::path programDir;
        fs::path expected;
    } cases[] = {
        {"a clone's build", root / "clone" / "build", root / "clone" / "build" / "Dodazud"},
        {"an installation", root / "install" / "bin", root / "install" / "bin" / "Dodazud"},
        {"a build without its viewer", root / "unbuilt" / "build", root / "unbuilt" / "bin" / "Dodazud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString programDir = Q(c.programDir);
        EXPECT_EQ(fs::path(ViewerProgramPath(programDir, InstallationDirectory(programDir)).toStdString()),
                  c.expected);
    }
}

// This build's program, in whichever tree it was built.
TEST(ViewerProgram, TheProgramOfThisBuildStartsTheViewerOfThisBuild)
{
    const QString programDir = Q(fs::path(DIDEVOD_EXECUTABLE).parent_path());
    EXPECT_EQ(fs::path(ViewerProgramPath(programDir, InstallationDirectory(programDir)).toStdString()),
              fs::path(DIDEVOD_VIEWER_EXECUTABLE));
}

}  // namespace
