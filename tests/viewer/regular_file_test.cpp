// Opening a result file: only a regular file is read, without blocking, and
// no further than the size it had when it was opened; a file that shrinks,
// disappears or is replaced after it was opened is read as it was opened.
// No read takes in more than its caller asks for, however large the file.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "viewer/regular_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        EXPECT_TRUE(file.Read(100).isEmpty());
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

// A damaged file may hold gigabytes without a line end (a sparse file of
// 4 GiB stands for one): a line longer than the most a line holds is
// refused after that many bytes, and reading ends there.
TEST(ViewerRegularFile, ALineLongerThanTheMostALineHoldsIsRefused)
{
    TempDir dir;
    const qint64 most = RegularFile::kMostLineBytes;
    const fs::path sparse = dir.path() / "run_0001.sis";
    WriteFileText(sparse, "1 2\n");
    fs::resize_file(sparse, std::uintmax_t{1} << 32);
    const fs::path longLine = dir.path() / "run_0001.sim";
    WriteFileText(longLine, "# head\n" + std::string(most, 'x') + "\n" + "after\n");
    const fs::path longest = dir.path() / "run_0001.log";
    WriteFileText(longest, std::string(most - 1, 'x') + "\nafter\n");
    const struct {
        fs::path path;
        std::vector<qint64> lineSizes;  // of the lines read, the refused one's last
        std::string problem;
    } cases[] = {
        {sparse, {4, most},
         "run_0001.sis: line 2 is longer than 65536 bytes: the file is damaged and is read no further."},
        {longLine, {7, most},
         "run_0001.sim: line 2 is longer than 65536 bytes: the file is damaged and is read no further."},
        {longest, {most, 6}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        RegularFile file(Q(c.path));
        std::vector<qint64> sizes;
        while (!file.AtEnd())
            sizes.push_back(file.ReadLine().size());
        EXPECT_EQ(sizes, c.lineSizes);
        EXPECT_EQ(file.Problem().toStdString(), c.problem);
        EXPECT_TRUE(file.ReadLine().isEmpty()) << "nothing is read after a refused line";
    }

    // The caller may hold a line to less.
    WriteFileText(longLine, "123456789\n1234567890\n");
    RegularFile file(Q(longLine));
    EXPECT_EQ(file.ReadLine(10).toStdString(), "123456789\n") << "ten bytes with the line end";
    EXPECT_EQ(file.ReadLine(10).toStdString(), "1234567890");
    EXPECT_EQ(file.Problem().toStdString(),
              "run_0001.sim: line 2 is longer than 10 bytes: the file is damaged and is read no further.");
}

// A read gives no more than it is asked for, from the start or from the
// end of the file.
TEST(ViewerRegularFile, AReadTakesAtMostWhatItIsAskedFor)
{
    TempDir dir;
    const fs::path small = dir.path() / "run.etd";
    WriteFileText(small, "0123456789");
    RegularFile head(Q(small));
    EXPECT_EQ(head.Read(4).toStdString(), "0123");
    EXPECT_FALSE(head.AtEnd());
    EXPECT_EQ(head.Read(100).toStdString(), "456789");
    EXPECT_TRUE(head.AtEnd());

    const struct {
        qint64 last;
        std::string end;
    } ends[] = {{3, "789"}, {10, "0123456789"}, {11, "0123456789"}};
    for (const auto& c : ends) {
        RegularFile file(Q(small));
        file.SkipToLast(c.last);
        EXPECT_EQ(file.Read(100).toStdString(), c.end) << c.last;
    }

    // A file of 4 GiB is read in the few bytes asked for, at either end.
    const fs::path large = dir.path() / "large.etd";
    WriteFileText(large, "head\n");
    fs::resize_file(large, std::uintmax_t{1} << 32);
    std::ofstream(large, std::ios::app) << "tail\n";
    RegularFile file(Q(large));
    EXPECT_EQ(file.Size(), (qint64{1} << 32) + 5);
    EXPECT_EQ(file.Read(5).toStdString(), "head\n");
    file.SkipToLast(5);
    EXPECT_EQ(file.Read(100).toStdString(), "tail\n");
    EXPECT_TRUE(file.AtEnd());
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
        EXPECT_EQ(whole->Read(100).toStdString(), c.all);
        EXPECT_TRUE(byLine->AtEnd());
        EXPECT_EQ(byLine->Problem(), "");
        EXPECT_EQ(byLine->Size(), 8);
    }
}

}  // namespace
}  // namespace didevod::test
