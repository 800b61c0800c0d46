/*
 * Exercises the helpers that delete run files by name prefix, check that a file can be opened,
 * offer to browse for a missing one and turn a relative path into an absolute one. Tests that need
 * a disk build their own tree under a fresh temporary directory, call the helper with Qt paths
 * made by Q, and compare what is left or returned. Messages and browse requests are observed
 * through a CapturingSink, which has to exist before the helper is called; one test leaves it out
 * on purpose to see the answer without it.
 */
#include "tests/support/qt_path.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "workspace/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

using didevod::test::Q;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before the next line runs.
void Touch(const fs::path& path)
{
    std::ofstream(path) << "x";
}

// Collects bare names in a set, because directory_iterator gives no fixed order. It does not
// descend, so files in subdirectories need their own existence checks.
std::set<std::string> Entries(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(WorkspaceFileHelpersTest, RemovesOnlyPlainFilesWithThePrefix)
{
    didevod::test::TempDir tmp;
    const fs::path dir = tmp.path();
    Touch(dir / "r1_0001.log");
    Touch(dir / "r1_0001.sim");
    Touch(dir / "r2_0001.log");
    // Contains the prefix, but after the dot. It must survive the first call, which shows that the
    // match is anchored at the start of the name.
    Touch(dir / ".r1_hidden");
    fs::create_directory(dir / "r1_sub");
    Touch(dir / "r1_sub" / "r1_inner.log");
    fs::create_directory(dir / "elsewhere");
    Touch(dir / "elsewhere" / "kept.txt");
    // A link to a directory counts as a directory: it stays although its name matches, and nothing
    // behind it is touched.
    fs::create_directory_symlink(dir / "elsewhere", dir / "r1_link_to_dir");
    Touch(dir / "target.txt");
    // A link to a file is removed like a plain file, but only the link goes; target.txt is still
    // listed after the first call.
    fs::create_symlink(dir / "target.txt", dir / "r1_link_to_file");

    EXPECT_TRUE(RemoveFilesInDir(QDir(Q(dir)), QStringLiteral("r1_")));
    EXPECT_EQ(Entries(dir), (std::set<std::string>{".r1_hidden", "elsewhere", "r1_link_to_dir",
                                                   "r1_sub", "r2_0001.log", "target.txt"}));
    EXPECT_TRUE(fs::exists(dir / "r1_sub" / "r1_inner.log"));
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "kept.txt"));

    // An empty prefix matches each file name, hidden ones included, so only the two directories
    // and the link to a directory remain.
    EXPECT_TRUE(RemoveFilesInDir(QDir(Q(dir)), QString()));
    EXPECT_EQ(Entries(dir), (std::set<std::string>{"elsewhere", "r1_link_to_dir", "r1_sub"}));
}

TEST(WorkspaceFileHelpersTest, MissingDirectoryIsNothingToRemove)
{
    didevod::test::TempDir tmp;
    EXPECT_TRUE(RemoveFilesInDir(QDir(Q(tmp.path() / "absent")), QStringLiteral("r1_")));
}

TEST(WorkspaceFileHelpersTest, MissingFileWarnsUnlessTheCheckIsSilent)
{
    didevod::test::TempDir tmp;
    Touch(tmp.path() / "present.txt");
    didevod::test::CapturingSink sink;
    const QString missing = Q(tmp.path() / "missing.txt");

    EXPECT_TRUE(CheckFileAccessible(Q(tmp.path() / "present.txt"), kFileCheckWarn));
    // The silent check comes first, so the empty warning list really proves its silence.
    EXPECT_FALSE(CheckFileAccessible(missing, kFileCheckSilent));
    EXPECT_TRUE(sink.warnings.isEmpty());
    EXPECT_FALSE(CheckFileAccessible(missing, kFileCheckWarn));
    EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("The file ") + missing +
                                         QStringLiteral(" cannot be accessed.")});
    // An input that is no regular file (a device, a FIFO, a directory) is
    // refused as a missing one is.
    for (const std::string& path : didevod::test::PathsThatAreNoRegularFiles(tmp)) {
        // Cleared for each path, so that the comparison below sees exactly the one warning of this
        // call.
        sink.warnings.clear();
        EXPECT_FALSE(CheckFileAccessible(Q(path), kFileCheckWarn)) << path;
        EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("The file ") + Q(path) +
                                             QStringLiteral(" cannot be accessed.")});
    }
}

TEST(WorkspaceFileHelpersTest, BrowsingIsOfferedOnlyInTheBrowsingMode)
{
    didevod::test::CapturingSink sink;
    sink.browseAnswer = QStringLiteral("/chosen/file.exo");
    EXPECT_TRUE(AskBrowseForMissingFile(QStringLiteral("/gone"), QStringLiteral("c"), kFileCheckWarn).isEmpty());
    EXPECT_TRUE(AskBrowseForMissingFile(QStringLiteral("/gone"), QStringLiteral("c"), kFileCheckSilent).isEmpty());
    EXPECT_EQ(AskBrowseForMissingFile(QStringLiteral("/gone"), QStringLiteral("c"), kFileCheckBrowse),
              QStringLiteral("/chosen/file.exo"));
    // One entry for three calls: the warning and silent modes returned empty without asking the
    // sink at all.
    EXPECT_EQ(sink.browsedFor, QStringList{QStringLiteral("/gone")});
}

TEST(WorkspaceFileHelpersTest, WithoutARegisteredSinkBrowsingAnswersNothing)
{
    EXPECT_TRUE(AskBrowseForMissingFile(QStringLiteral("/gone"), QStringLiteral("c"), kFileCheckBrowse).isEmpty());
}

TEST(WorkspaceFileHelpersTest, RelativePathWithoutWorkspaceDirectoryWarnsWhenAsked)
{
    didevod::test::CapturingSink sink;
    // The last argument decides only whether a warning is given; the result is empty either way,
    // as a relative path has no base here.
    EXPECT_TRUE(MakeAbsoluteWorkspacePath(QStringLiteral("x"), QString(), false).isEmpty());
    EXPECT_TRUE(sink.warnings.isEmpty());
    EXPECT_TRUE(MakeAbsoluteWorkspacePath(QStringLiteral("x"), QString(), true).isEmpty());
    EXPECT_EQ(sink.warnings,
              QStringList{QStringLiteral("Can only use relative paths after a workspace has been saved once")});
}

}  // namespace
