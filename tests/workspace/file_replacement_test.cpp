/*
 * Checks that replacing a file's content either puts the whole new text in place or fails and
 * leaves the directory as it was. The parameterised suite prepares a starting state, replaces
 * "prefs" and then compares content, permissions and directory entries. A separate test covers
 * targets that cannot be replaced.
 */
#include "tests/support/file_text.h"
#include "tests/support/qt_path.h"
#include "tests/support/temp_dir.h"
#include "workspace/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

using didevod::test::Q;
using didevod::test::ReadFileText;
using didevod::test::WriteFileText;

// A temporary file left beside the target would show up here as an extra name.
std::set<std::string> NamesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// The mode expected of a file that did not exist before, 0644 in octal. An existing file keeps its
// own mode instead.
constexpr fs::perms kNewFilePerms =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

// What lies at "prefs" before the replacement, and where its content ends.
struct Replaced {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    std::function<void(const fs::path& dir)> before;
    const char* contentAt;         // the file that holds the new content
    fs::perms perms;               // the permissions that file has after
    std::set<std::string> entries; // the directory's entries after: no file left beside
};

// GoogleTest finds this by argument-dependent lookup and prints the name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const Replaced& replaced, std::ostream* out)
{
    *out << replaced.name;
}

class FileReplacement : public testing::TestWithParam<Replaced> {};

TEST_P(FileReplacement, TheWholeContentTakesThePlaceOfTheFile)
{
    const didevod::test::TempDir tmp;
    // Runs before the replacement, because the function under test must meet the file, link or
    // empty directory already in place.
    GetParam().before(tmp.path());
    const std::string content = "Recent workspace = /home/user/slab.spw\n";

    ASSERT_TRUE(ReplaceFileContent(Q(tmp.path() / "prefs"), content));
    EXPECT_EQ(ReadFileText(tmp.path() / GetParam().contentAt), content);
    EXPECT_EQ(fs::status(tmp.path() / GetParam().contentAt).permissions(), GetParam().perms);
    EXPECT_EQ(NamesIn(tmp.path()), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReplacement,
    testing::Values(
        Replaced{"new", [](const fs::path&) {}, "prefs", kNewFilePerms, {"prefs"}},
        Replaced{"private_file_kept_private",
                 [](const fs::path& dir) {
                     // Longer than the new content, so that a tail of the old text would remain if
                     // the file were overwritten without being cut.
                     WriteFileText(dir / "prefs", "an older and much longer content than the new one\n");
                     fs::permissions(dir / "prefs", fs::perms::owner_read | fs::perms::owner_write);
                 },
                 "prefs", fs::perms::owner_read | fs::perms::owner_write, {"prefs"}},
        Replaced{"link_followed_and_kept",
                 [](const fs::path& dir) {
                     fs::create_directory(dir / "dotfiles");
                     WriteFileText(dir / "dotfiles" / "prefs", "old\n");
                     fs::permissions(dir / "dotfiles" / "prefs", fs::perms::owner_read | fs::perms::owner_write);
                     // The new content must land in dotfiles/prefs and keep that file's 0600 mode.
                     fs::create_symlink(dir / "dotfiles" / "prefs", dir / "prefs");
                 },
                 "dotfiles/prefs", fs::perms::owner_read | fs::perms::owner_write, {"dotfiles", "prefs"}}),
    [](const testing::TestParamInfo<Replaced>& info) { return std::string(info.param.name); });

TEST(FileReplacementRefused, ADirectoryInTheWayIsKeptAndNothingIsLeftBeside)
{
    const didevod::test::TempDir tmp;
    fs::create_directory(tmp.path() / "prefs");
    WriteFileText(tmp.path() / "prefs" / "inside", "kept\n");

    // A directory cannot give way to a file, so the call fails, and both the directory and the
    // file inside it stay.
    EXPECT_FALSE(ReplaceFileContent(Q(tmp.path() / "prefs"), "new\n"));
    EXPECT_EQ(ReadFileText(tmp.path() / "prefs" / "inside"), "kept\n");
    EXPECT_EQ(NamesIn(tmp.path()), std::set<std::string>{"prefs"});
    // The parent directory does not exist. The call must fail without creating it, so the listing
    // still holds only "prefs".
    EXPECT_FALSE(ReplaceFileContent(Q(tmp.path() / "absent" / "prefs"), "new\n"));
    EXPECT_EQ(NamesIn(tmp.path()), std::set<std::string>{"prefs"});
}

}  // namespace
