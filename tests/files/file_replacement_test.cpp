#include "tests/support/file_text.h"
#include "tests/support/qt_path.h"
#include "tests/support/temp_dir.h"
#include "files/file_replacement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using didevod::test::Q;
using didevod::test::ReadFileText;
using didevod::test::WriteFileText;

constexpr const char* kOld = "an older and much longer content than the new one\n";
constexpr const char* kNew = "Recent workspace = /home/user/slab.spw\n";

// Another user and group than the test's: the superuser gives them to a
// file to see that a write keeps them.
constexpr uid_t kOtherUser = 4321;
constexpr gid_t kOtherGroup = 4322;

// Every entry of the folder (a link as "-> " and its target, the folder
// written as "<tmp>"), so that a link turned into a file, a file left
// beside, or a name left with the old content shows.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> entries = didevod::test::DirectorySnapshot(dir);
    for (auto& [name, value] : entries)
        if (const std::size_t at = value.find(dir.string()); at != std::string::npos)
            value.replace(at, dir.string().size(), "<tmp>");
    return entries;
}

void Chmod(const fs::path& file, mode_t mode)
{
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

void MakeOld(const fs::path& file, mode_t mode)
{
    WriteFileText(file, kOld);
    Chmod(file, mode);
}

struct stat StatusOf(const fs::path& file)
{
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status;
}

void GiveToAnotherUser(const fs::path& file)
{
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
}

// The user's umask while the object lives.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

// What lies in the folder before "prefs" is written, and what lies there after.
struct Written {
    const char* name;
    std::function<void(const fs::path& dir)> before;
    std::map<std::string, std::string> after;
    const char* end;  // the file at the end of the links: its mode, owner and group are checked
    mode_t mode;
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    bool needsSuperuser = false;  // only the superuser gives a file to another user
    mode_t umask = 022;           // the user's while the file is written
};

void PrintTo(const Written& written, std::ostream* out)
{
    *out << written.name;
}

class FileReplacement : public testing::TestWithParam<Written> {};

TEST_P(FileReplacement, TheFileAtTheEndOfTheLinksTakesTheWholeContentAndEveryLinkStays)
{
    const Written& c = GetParam();
    if (c.needsSuperuser && ::geteuid() != 0)
        GTEST_SKIP() << "only the superuser gives a file to another user";
    const didevod::test::TempDir tmp;
    c.before(tmp.path());
    const Umask umask(c.umask);
    for (const DiskFlush flush : {DiskFlush::Skipped, DiskFlush::Awaited}) {
        SCOPED_TRACE(flush == DiskFlush::Skipped ? "not flushed" : "flushed");
        EXPECT_EQ(ReplaceFileContent(Q(tmp.path() / "prefs"), kNew, flush), std::error_code());
        EXPECT_EQ(Snapshot(tmp.path()), c.after);
        const struct stat end = StatusOf(tmp.path() / c.end);
        EXPECT_EQ(end.st_mode & 07777, c.mode);
        EXPECT_EQ(end.st_uid, c.owner);
        EXPECT_EQ(end.st_gid, c.group);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReplacement,
    testing::Values(
        Written{"new", [](const fs::path&) {}, {{"prefs", kNew}}, "prefs", 0644},
        // A new file is made as a plain opening makes it, less the umask.
        Written{"new_under_umask_027", [](const fs::path&) {}, {{"prefs", kNew}}, "prefs", 0640, ::geteuid(),
                ::getegid(), false, 027},
        Written{"new_under_umask_077", [](const fs::path&) {}, {{"prefs", kNew}}, "prefs", 0600, ::geteuid(),
                ::getegid(), false, 077},
        Written{"new_at_the_end_of_a_link_under_umask_077",
                [](const fs::path& dir) {
                    fs::create_directory(dir / "store");
                    fs::create_symlink("store/prefs", dir / "prefs");
                },
                {{"prefs", "-> store/prefs"}, {"store", "<dir>"}, {"store/prefs", kNew}}, "store/prefs", 0600,
                ::geteuid(), ::getegid(), false, 077},
        // A replaced file keeps its mode whatever the umask.
        Written{"mode_kept_under_umask_077", [](const fs::path& dir) { MakeOld(dir / "prefs", 0664); },
                {{"prefs", kNew}}, "prefs", 0664, ::geteuid(), ::getegid(), false, 077},
        Written{"private_file_kept_private", [](const fs::path& dir) { MakeOld(dir / "prefs", 0600); },
                {{"prefs", kNew}}, "prefs", 0600},
        Written{"group_readable_mode_kept", [](const fs::path& dir) { MakeOld(dir / "prefs", 0640); },
                {{"prefs", kNew}}, "prefs", 0640},
        Written{"group_writable_mode_kept", [](const fs::path& dir) { MakeOld(dir / "prefs", 0664); },
                {{"prefs", kNew}}, "prefs", 0664},
        Written{"link_followed_and_kept",
                [](const fs::path& dir) {
                    MakeOld(dir / "dotfiles" / "prefs", 0600);
                    fs::create_symlink(dir / "dotfiles" / "prefs", dir / "prefs");
                },
                {{"dotfiles", "<dir>"}, {"dotfiles/prefs", kNew}, {"prefs", "-> <tmp>/dotfiles/prefs"}},
                "dotfiles/prefs", 0600},
        Written{"chain_of_two_links",
                [](const fs::path& dir) {
                    MakeOld(dir / "store" / "prefs", 0600);
                    fs::create_directory(dir / "dotfiles");
                    fs::create_symlink(dir / "store" / "prefs", dir / "dotfiles" / "prefs");
                    fs::create_symlink("dotfiles/prefs", dir / "prefs");
                },
                {{"dotfiles", "<dir>"},
                 {"dotfiles/prefs", "-> <tmp>/store/prefs"},
                 {"prefs", "-> dotfiles/prefs"},
                 {"store", "<dir>"},
                 {"store/prefs", kNew}},
                "store/prefs", 0600},
        // A relative target is read from its link's folder, and a ".." from
        // a folder reached through a link goes where that folder really is.
        Written{"relative_links_in_other_folders",
                [](const fs::path& dir) {
                    MakeOld(dir / "real" / "store" / "rc", 0640);
                    fs::create_directories(dir / "real" / "sub");
                    fs::create_symlink("../store/rc", dir / "real" / "sub" / "rc");
                    fs::create_symlink("real/sub", dir / "view");
                    fs::create_symlink("view/rc", dir / "prefs");
                },
                {{"prefs", "-> view/rc"},
                 {"real", "<dir>"},
                 {"real/store", "<dir>"},
                 {"real/store/rc", kNew},
                 {"real/sub", "<dir>"},
                 {"real/sub/rc", "-> ../store/rc"},
                 {"view", "-> real/sub"}},
                "real/store/rc", 0640},
        Written{"link_to_a_file_not_made_yet",
                [](const fs::path& dir) {
                    fs::create_directory(dir / "store");
                    fs::create_symlink("store/prefs", dir / "prefs");
                },
                {{"prefs", "-> store/prefs"}, {"store", "<dir>"}, {"store/prefs", kNew}}, "store/prefs", 0644},
        Written{"hard_link_sees_the_new_content",
                [](const fs::path& dir) {
                    MakeOld(dir / "prefs", 0644);
                    fs::create_hard_link(dir / "prefs", dir / "backup");
                },
                {{"backup", kNew}, {"prefs", kNew}}, "prefs", 0644},
        Written{"group_kept",
                [](const fs::path& dir) {
                    MakeOld(dir / "prefs", 0660);
                    ASSERT_EQ(::chown((dir / "prefs").c_str(), ::geteuid(), kOtherGroup), 0);
                },
                {{"prefs", kNew}}, "prefs", 0660, ::geteuid(), kOtherGroup, true},
        Written{"owner_kept",
                [](const fs::path& dir) {
                    MakeOld(dir / "prefs", 0664);
                    GiveToAnotherUser(dir / "prefs");
                },
                {{"prefs", kNew}}, "prefs", 0664, kOtherUser, kOtherGroup, true}),
    [](const testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

// A write that cannot be done leaves the folder as it was and says the
// system's reason.
struct Refused {
    const char* name;
    std::function<void(const fs::path& dir)> before;
    const char* path;
    std::errc reason;
};

void PrintTo(const Refused& refused, std::ostream* out)
{
    *out << refused.name;
}

// Every folder below the directory writable by its owner again, so that
// the directory can be removed.
void MakeFoldersWritable(const fs::path& dir)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        if (!entry.is_symlink() && entry.is_directory())
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

class FileReplacementRefused : public testing::TestWithParam<Refused> {};

TEST_P(FileReplacementRefused, NothingChangesAndTheSystemsReasonIsGiven)
{
    const Refused& c = GetParam();
    const didevod::test::TempDir tmp;
    c.before(tmp.path());
    const std::map<std::string, std::string> before = Snapshot(tmp.path());

    EXPECT_EQ(ReplaceFileContent(Q(tmp.path() / c.path), kNew, DiskFlush::Skipped), std::make_error_code(c.reason));
    EXPECT_EQ(Snapshot(tmp.path()), before);
    MakeFoldersWritable(tmp.path());
}

// A folder made read-only by its user, who keeps what it holds as it is.
void MakeReadOnlyFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    Chmod(folder, 0555);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReplacementRefused,
    testing::Values(
        // Made read-only by its user: kept as it is, by the superuser too.
        Refused{"read_only_file", [](const fs::path& dir) { MakeOld(dir / "prefs", 0444); }, "prefs",
                std::errc::permission_denied},
        Refused{"read_only_file_behind_a_link",
                [](const fs::path& dir) {
                    MakeOld(dir / "store" / "prefs", 0400);
                    fs::create_symlink("store/prefs", dir / "prefs");
                },
                "prefs", std::errc::permission_denied},
        // A folder made read-only keeps its files as they are, by the
        // superuser too, whether they would be replaced or written in place.
        Refused{"file_in_a_read_only_folder",
                [](const fs::path& dir) {
                    MakeOld(dir / "home" / "prefs", 0644);
                    MakeReadOnlyFolder(dir / "home");
                },
                "home/prefs", std::errc::permission_denied},
        Refused{"new_file_in_a_read_only_folder", [](const fs::path& dir) { MakeReadOnlyFolder(dir / "home"); },
                "home/prefs", std::errc::permission_denied},
        Refused{"hard_linked_file_in_a_read_only_folder",
                [](const fs::path& dir) {
                    MakeOld(dir / "home" / "prefs", 0644);
                    fs::create_hard_link(dir / "home" / "prefs", dir / "backup");
                    MakeReadOnlyFolder(dir / "home");
                },
                "home/prefs", std::errc::permission_denied},
        Refused{"file_in_a_read_only_folder_behind_a_link",
                [](const fs::path& dir) {
                    MakeOld(dir / "store" / "prefs", 0600);
                    MakeReadOnlyFolder(dir / "store");
                    fs::create_symlink("store/prefs", dir / "prefs");
                },
                "prefs", std::errc::permission_denied},
        Refused{"link_loop",
                [](const fs::path& dir) {
                    fs::create_symlink("loop", dir / "prefs");
                    fs::create_symlink("prefs", dir / "loop");
                },
                "prefs", std::errc::too_many_symbolic_link_levels},
        Refused{"missing_folder", [](const fs::path&) {}, "absent/prefs", std::errc::no_such_file_or_directory},
        Refused{"below_a_plain_file", [](const fs::path& dir) { MakeOld(dir / "file", 0644); }, "file/prefs",
                std::errc::not_a_directory},
        Refused{"directory_in_the_way",
                [](const fs::path& dir) { WriteFileText(dir / "prefs" / "inside", "kept\n"); }, "prefs",
                std::errc::is_a_directory}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// A limit on the size of the files this process writes while the object
// lives, with the signal it raises ignored as every program ignores it, so
// that a write past it fails with "File too large".
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*signal_)(int);
    rlimit previous_{};
};

// How the file "prefs" is shared: which way it is written.
enum class Sharing { None, SecondName, OtherOwner };

// A content refused by the limit, whichever is longer, the old or the new.
struct Limited {
    const char* name;
    Sharing sharing;
    std::size_t oldBytes;
    std::size_t newBytes;
    rlim_t limit;
};

void PrintTo(const Limited& limited, std::ostream* out)
{
    *out << limited.name;
}

class FileReplacementUnderSizeLimit : public testing::TestWithParam<Limited> {};

TEST_P(FileReplacementUnderSizeLimit, TheFileKeepsItsOldContentUnderEveryNameAndTheMessageSaysSo)
{
    const Limited& c = GetParam();
    if (c.sharing == Sharing::OtherOwner && ::geteuid() != 0)
        GTEST_SKIP() << "only the superuser gives a file to another user";
    const didevod::test::TempDir tmp;
    const fs::path file = tmp.path() / "prefs";
    WriteFileText(file, std::string(c.oldBytes, 'o'));
    if (c.sharing == Sharing::SecondName)
        fs::create_hard_link(file, tmp.path() / "backup");
    if (c.sharing == Sharing::OtherOwner)
        GiveToAnotherUser(file);
    const std::map<std::string, std::string> before = Snapshot(tmp.path());
    const struct stat statusBefore = StatusOf(file);

    std::error_code failure;
    {
        const FileSizeLimit limit(c.limit);
        failure = ReplaceFileContent(Q(file), std::string(c.newBytes, 'n'), DiskFlush::Awaited);
    }
    EXPECT_EQ(failure, std::errc::file_too_large);
    EXPECT_THAT(failure.message(), testing::EndsWith("File too large. The file keeps its old content."));
    EXPECT_EQ(Snapshot(tmp.path()), before);
    EXPECT_EQ(StatusOf(file).st_ino, statusBefore.st_ino);
    EXPECT_EQ(StatusOf(file).st_uid, statusBefore.st_uid);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReplacementUnderSizeLimit,
    testing::Values(
        // As under "ulimit -f 0": not one byte may be written.
        Limited{"second_name_no_byte_allowed", Sharing::SecondName, 45, 40, 0},
        Limited{"second_name_new_content_beyond_the_limit", Sharing::SecondName, 40, 100, 64},
        Limited{"second_name_old_and_new_content_beyond_the_limit", Sharing::SecondName, 120, 100, 64},
        Limited{"other_owner_no_byte_allowed", Sharing::OtherOwner, 45, 40, 0},
        Limited{"other_owner_new_content_beyond_the_limit", Sharing::OtherOwner, 40, 100, 64},
        Limited{"other_owner_old_and_new_content_beyond_the_limit", Sharing::OtherOwner, 120, 100, 64},
        Limited{"replaced_new_content_beyond_the_limit", Sharing::None, 40, 100, 64}),
    [](const testing::TestParamInfo<Limited>& info) { return std::string(info.param.name); });

// A link, or a file, put at the file's path while the content is made: the
// path no longer leads where it led at the opening, and what was put there
// stays as it is.
struct Changed {
    const char* name;
    std::function<void(const fs::path& dir)> before;
    std::function<void(const fs::path& dir)> meanwhile;
    std::map<std::string, std::string> after;
};

void PrintTo(const Changed& changed, std::ostream* out)
{
    *out << changed.name;
}

class FileReplacementPathChanged : public testing::TestWithParam<Changed> {};

TEST_P(FileReplacementPathChanged, WhatWasPutAtThePathStaysAndTheWritingIsRefused)
{
    const Changed& c = GetParam();
    const didevod::test::TempDir tmp;
    WriteFileText(tmp.path() / "elsewhere", "elsewhere\n");
    c.before(tmp.path());

    ::FileReplacement file(Q(tmp.path() / "prefs"));
    ASSERT_EQ(file.Write(kNew), std::error_code());
    c.meanwhile(tmp.path());
    const std::error_code failure = file.Commit(DiskFlush::Skipped);

    EXPECT_THAT(failure.message(), testing::StartsWith("The file's path changed while the file was written."));
    EXPECT_EQ(Snapshot(tmp.path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReplacementPathChanged,
    testing::Values(
        Changed{"file_replaced_by_a_link", [](const fs::path& dir) { MakeOld(dir / "prefs", 0644); },
                [](const fs::path& dir) {
                    fs::remove(dir / "prefs");
                    fs::create_symlink("elsewhere", dir / "prefs");
                },
                {{"elsewhere", "elsewhere\n"}, {"prefs", "-> elsewhere"}}},
        Changed{"link_made_where_a_new_file_was_to_be", [](const fs::path&) {},
                [](const fs::path& dir) { fs::create_symlink("elsewhere", dir / "prefs"); },
                {{"elsewhere", "elsewhere\n"}, {"prefs", "-> elsewhere"}}},
        Changed{"end_of_a_chain_replaced_by_a_link",
                [](const fs::path& dir) {
                    MakeOld(dir / "store" / "prefs", 0600);
                    fs::create_symlink("store/prefs", dir / "prefs");
                },
                [](const fs::path& dir) {
                    fs::remove(dir / "store" / "prefs");
                    fs::create_symlink("../elsewhere", dir / "store" / "prefs");
                },
                {{"elsewhere", "elsewhere\n"},
                 {"prefs", "-> store/prefs"},
                 {"store", "<dir>"},
                 {"store/prefs", "-> ../elsewhere"}}},
        Changed{"link_retargeted",
                [](const fs::path& dir) {
                    MakeOld(dir / "store" / "prefs", 0600);
                    fs::create_symlink("store/prefs", dir / "prefs");
                },
                [](const fs::path& dir) {
                    fs::remove(dir / "prefs");
                    fs::create_symlink("elsewhere", dir / "prefs");
                },
                {{"elsewhere", "elsewhere\n"}, {"prefs", "-> elsewhere"}, {"store", "<dir>"}, {"store/prefs", kOld}}}),
    [](const testing::TestParamInfo<Changed>& info) { return std::string(info.param.name); });

}  // namespace
