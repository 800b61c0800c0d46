// Opening a result file: only a regular file is read, without blocking, and
// no further than the size it had when it was opened; a file that shrinks,
// disappears or is replaced after it was opened is read as it was opened.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "viewer/regular_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// Everything the file gives, line by line.
std::string ReadLines(RegularFile& file)
{
    std::string text;
    while (!file.AtEnd())
        text += file.ReadLine().toStdString();
    return text;
}

TEST(ViewerRegularFile, WhatIsNoRegularFileIsNamedAndNotRead)
{
    TempDir dir;
    const fs::path fifo = dir.path() / "target.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.path() / "target.dir");
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* kind;
    } cases[] = {
        {"run_0001.sim", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"run_0001.log", [&](const fs::path& p) { fs::create_symlink(fifo, p); }, "a FIFO"},
        {"run_0001.sis", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a device"},
        {"run_0001.dti", [](const fs::path& p) { fs::create_directory(p); }, "a directory"},
        {"run_0001.pop", [&](const fs::path& p) { fs::create_directory_symlink(dir.path() / "target.dir", p); },
         "a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir.path() / c.name;
        c.make(path);
        RegularFile file(Q(path));
        EXPECT_EQ(file.Problem().toStdString(),
                  std::string(c.name) + ": the file is not a regular file (it is " + c.kind + ") and is not read.");
        EXPECT_TRUE(file.AtEnd());
        EXPECT_EQ(file.Size(), 0);
        EXPECT_TRUE(file.ReadLine().isEmpty());
        EXPECT_TRUE(file.ReadAll().isEmpty());
    }
}

TEST(ViewerRegularFile, AMissingFileSaysSo)
{
    TempDir dir;
    fs::create_symlink(dir.path() / "gone", dir.path() / "dangling.sim");
    for (const char* name : {"absent.sim", "dangling.sim"}) {
        RegularFile file(Q(dir.path() / name));
        EXPECT_EQ(file.Problem().toStdString(), std::string(name) + ": the file does not exist.");
        EXPECT_TRUE(file.AtEnd());
    }
}

TEST(ViewerRegularFile, LinesAreReadWholeAndTheLastOneWithoutItsEnd)
{
    TempDir dir;
    const std::string longLine(40000, 'x');
    WriteFileText(dir.path() / "a.log", "# head\r\n" + longLine + "\nlast");
    RegularFile file(Q(dir.path() / "a.log"));
    EXPECT_EQ(file.Size(), static_cast<qint64>(8 + longLine.size() + 1 + 4));
    EXPECT_EQ(file.ReadLine().toStdString(), "# head\r\n");
    EXPECT_EQ(file.ReadLine().toStdString(), longLine + "\n") << "a line longer than a read is read whole";
    EXPECT_EQ(file.ReadLine().toStdString(), "last");
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.Problem(), "");
}

// The engine may still be writing a step's file, a run may be re-run or
// cleaned while its results are read: what was opened is read as it was,
// and never beyond the size it had then.
TEST(ViewerRegularFile, AFileThatChangesAfterOpeningIsReadAsOpened)
{
    TempDir dir;
    const fs::path path = dir.path() / "run_0001.sis";
    const auto opened = [&](const std::string& text) {
        WriteFileText(path, text);
        return std::make_unique<RegularFile>(Q(path));
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        std::string lines;
        std::string all;
    } cases[] = {
        {"grows", [&] { WriteFileText(path, "1 2\n3 4\n5 6\n"); }, "1 2\n3 4\n", "1 2\n3 4\n"},
        {"shrinks", [&] { fs::resize_file(path, 4); }, "1 2\n", "1 2\n"},
        {"is emptied", [&] { fs::resize_file(path, 0); }, "", ""},
        {"disappears", [&] { fs::remove(path); }, "1 2\n3 4\n", "1 2\n3 4\n"},
        {"is replaced", [&] {
             WriteFileText(dir.path() / "new", "9 9\n");
             fs::rename(dir.path() / "new", path);
         }, "1 2\n3 4\n", "1 2\n3 4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        std::unique_ptr<RegularFile> byLine = opened("1 2\n3 4\n");
        std::unique_ptr<RegularFile> whole = std::make_unique<RegularFile>(Q(path));
        c.apply();
        EXPECT_EQ(ReadLines(*byLine), c.lines);
        EXPECT_EQ(whole->ReadAll().toStdString(), c.all);
        EXPECT_TRUE(byLine->AtEnd());
        EXPECT_EQ(byLine->Problem(), "");
        EXPECT_EQ(byLine->Size(), 8);
    }
}

}  // namespace
}  // namespace didevod::test
