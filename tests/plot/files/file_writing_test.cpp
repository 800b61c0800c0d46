/*
 * Runs every writer in a table against paths that must fail and against files reached through
 * links or closed by permissions, then checks the message and what is left on disk. A writer is a
 * name and a function from a path to the failure text, empty on success, so one loop can compare
 * them all. For the link shapes, ShapedFolder makes the files and takes a snapshot, WriteAs runs
 * the writer, as another user where the shape asks for it, and the folder is compared with that
 * snapshot.
 */
#include "plot/file_writing.h"

#include "files/file_replacement.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/graph_widget.h"
#include "plot/help_list_file.h"
#include "plot/plot_data.h"
#include "plot/plot_data_file.h"
#include "plot/plot_template.h"
#include "plot/print_job.h"
#include "tests/plot/failing_paths.h"
#include "tests/plot/file_size_limit.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/file_text.h"
#include "tests/support/qt_path.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace didevod::test;

// Members are made in the order they stand: the application comes first because the widgets that
// the writers build need one.
class FileWritingFailure : public ::testing::Test {
public:
    QString Path(const QString& name) const { return folder.filePath(name); }
    QStringList FilesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    QTemporaryDir folder;
};

// Every writer of the library that takes a path, each giving the failure
// it shows or answers (empty when the file was written).
struct Writer {
    const char* name;
    std::function<QString(const QString& path, RecordingPlotMessages& messages)> write;
};

const Writer kWriters[] = {
    {"whole file", [](const QString& path, RecordingPlotMessages&) { return WriteWholeFile(path, "data\n"); }},
    {"template",
     [](const QString& path, RecordingPlotMessages& messages) {
         VGLGraphWidget graph(nullptr, "X", "Y", "Z", 1, "graph");
         // Drops what earlier writers and the making of the graph reported, so that the answer
         // holds the messages of this save alone.
         messages.Clear();
         VPTemplate().Save(path, &graph, {1400});
         return messages.Texts().join('|');
     }},
    {"help list",
     [](const QString& path, RecordingPlotMessages&) {
         QString failure;
         WriteHelpListFile(path, {QStringLiteral("a.html")}, &failure);
         return failure;
     }},
    {"plot data",
     [](const QString& path, RecordingPlotMessages& messages) {
         VGLGraphWidget graph(nullptr, "X", "Y", "Z", 1, "graph");
         auto* set = new DataSet(&graph, QString(), QStringLiteral("fixture"));
         auto* x = new DataColumn(DoubleArray{1, 2}, QStringLiteral("X"));
         auto* y = new DataColumn(DoubleArray{3, 4}, QStringLiteral("Y"));
         set->AddColumn(x);
         set->AddColumn(y);
         set->SetColumnRole(x, 0);
         messages.Clear();
         WritePlotDataFile(path, {new VPlotData(set, x, y, &graph)}, QString(), nullptr);
         return messages.Texts().join('|');
     }},
    {"print to file",
     [](const QString& path, RecordingPlotMessages&) {
         QPrinter printer(QPrinter::ScreenResolution);
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(path);
         PrintJob job(printer);
         // The device can be null. The page is then skipped, but Finish and Failure still run and
         // give the reason.
         if (QPagedPaintDevice* pages = job.Device()) {
             QPainter painter(pages);
             painter.drawText(QPoint(10, 10), QStringLiteral("page"));
         }
         // Called after the block has destroyed the painter, which has to end before its device
         // does.
         job.Finish();
         return job.Failure();
     }},
};

TEST_F(FileWritingFailure, EveryWriterSaysWhyItFailedWithTheSystemsReason)
{
    for (const Writer& writer : kWriters) {
        // The paths are made again in the same folder for each writer. That works because the
        // names repeat: the plain file is emptied, and the link and the read-only folder already
        // there are kept.
        for (const FailingPath& place : FailingPathsIn(folder.path(), QStringLiteral("out"))) {
            EXPECT_EQ(writer.write(place.path, messages), place.failure) << writer.name;
        }
    }
}

TEST_F(FileWritingFailure, AFileThatFailsHalfwayLeavesTheOldFileAndNoOther)
{
    // The parent stops here, so the limit below is set in the child and not in the process that
    // runs the other tests.
    if (!didevod::test::InFileSizeLimitChild())
        return didevod::test::RunInChildWithDefaultFileSizeSignal();
    const QString path = Path(QStringLiteral("kept"));
    ASSERT_TRUE(WriteWholeFile(path, "the old file").isEmpty());
    {
        // The old file has 12 bytes and fits under the limit; the new content has 100, so its
        // writing fails past byte 20. The block ends the limit before the checks that follow.
        FileSizeLimit limit(20);
        EXPECT_EQ(WriteWholeFile(path, QByteArray(100, 'x')), "Unable to write file " + path + "\nFile too large. The file keeps its old content.");
    }
    // Hidden files are listed too, so a temporary file whose name begins with a dot would show up
    // here.
    EXPECT_EQ(FilesInFolder(), QStringList{"kept"});
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the old file");
}

TEST_F(FileWritingFailure, ACancelledOrFailedWritingLeavesNoFileAndFurtherWritesFail)
{
    {
        // Each writing lives in a block of its own, so its destructor has run before the folder is
        // listed.
        FileWriting cancelled(Path(QStringLiteral("cancelled")));
        ASSERT_TRUE(cancelled.IsOpen());
        EXPECT_EQ(cancelled.write("some"), 4);
        cancelled.Cancel();
        // After a cancel, write answers -1 and Complete answers false while Failure stays empty,
        // so Failure alone does not tell a cancelled writing from a finished one.
        EXPECT_EQ(cancelled.write("more"), -1);
        EXPECT_FALSE(cancelled.Complete());
        EXPECT_TRUE(cancelled.Failure().isEmpty()) << "a cancel is no failure to report";
    }
    {
        FileWriting abandoned(Path(QStringLiteral("abandoned")));
        abandoned.write("never completed");
    }
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(FileWritingFailure, ADeviceIsWrittenInPlace)
{
    const QString path = Path(QStringLiteral("null"));
    // A new file put in place of the path would turn the link into a regular file without a
    // target, which the last check would notice.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
    EXPECT_EQ(WriteWholeFile(path, "data"), QString());
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), "/dev/null") << "the link was not replaced";
}

namespace fs = std::filesystem;

// WithContent finds the names of the file by this text, so it must differ from whatever a writer
// writes.
constexpr const char* kOldContent = "the old content, which no writer writes\n";
constexpr uid_t kNobody = 65534;

// A file with names of its own kind in a folder: the path written, and
// whether the writing is refused, which leaves every name as it was.
struct LinkShape {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    const char* written;
    bool refused;
    // Written by a user whom permissions stop (nobody, when the test runs
    // as root), who owns the folder and the file.
    bool unprivileged = false;
};

void MakeOldFile(const fs::path& file, fs::perms mode)
{
    didevod::test::WriteFileText(file, kOldContent);
    fs::permissions(file, mode);
}

const fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read;
// The shape with a read-only file leaves `unprivileged` false, so its refusal is expected of root
// as well, although the folder would let a new file take the name.
const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const fs::perms kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

const LinkShape kLinkShapes[] = {
    {"chain of two links",
     [](const fs::path& dir) {
         MakeOldFile(dir / "store" / "data", kReadWrite);
         fs::create_directory(dir / "dotfiles");
         fs::create_symlink(dir / "store" / "data", dir / "dotfiles" / "data");
         fs::create_symlink("dotfiles/data", dir / "data");
     },
     "data", false},
    // The second link's ".." is taken from the folder it really lies in,
    // not from the linked folder its path was reached through.
    {"chain of two links through a linked folder",
     [](const fs::path& dir) {
         // `data` leads to `view/data`, which lies in `real/sub`, and `../store/data` from there
         // is `real/store/data`. Shortening the text `view/../store/data` would give `store/data`
         // in the top folder, which does not exist.
         MakeOldFile(dir / "real" / "store" / "data", kReadWrite);
         fs::create_directory(dir / "real" / "sub");
         fs::create_symlink("../store/data", dir / "real" / "sub" / "data");
         fs::create_directory_symlink("real/sub", dir / "view");
         fs::create_symlink("view/data", dir / "data");
     },
     "data", false},
    {"hard link",
     [](const fs::path& dir) {
         MakeOldFile(dir / "data", kReadWrite);
         // Both names share one file. A new file renamed over `data` would leave the other name
         // with the old content, and the snapshot would show it.
         fs::create_hard_link(dir / "data", dir / "other name");
     },
     "data", false},
    {"read-only file", [](const fs::path& dir) { MakeOldFile(dir / "data", kReadOnly); }, "data", true},
    {"file in a read-only folder",
     [](const fs::path& dir) {
         MakeOldFile(dir / "locked" / "data", kReadWrite);
         if (::geteuid() == 0) {
             // Giving a file to another user takes root; an ordinary user owns both already.
             // Either way the user who writes owns them, and only the folder's mode stands in the
             // way.
             ASSERT_EQ(::chown((dir / "locked").c_str(), kNobody, kNobody), 0);
             ASSERT_EQ(::chown((dir / "locked" / "data").c_str(), kNobody, kNobody), 0);
         }
         // Comes last, since an ordinary user could not make the file in a folder already closed.
         fs::permissions(dir / "locked", kReadOnlyFolder);
     },
     "locked/data", true, true},
};

// Runs the writer as a user whom permissions stop when the test runs as
// root; the folder above is opened to that user.
QString WriteAs(const LinkShape& shape, const Writer& writer, const fs::path& dir, RecordingPlotMessages& messages)
{
    const bool asNobody = shape.unprivileged && ::geteuid() == 0;
    if (asNobody) {
        // A temporary folder is open to its owner alone, so the other user could not reach the
        // path. This must come before the switch, as that user does not own the folder.
        fs::permissions(dir, kReadOnlyFolder);
        // Changes the effective user alone. The saved user ID is still root, which lets the call
        // after the writing switch back.
        EXPECT_EQ(::seteuid(kNobody), 0);
    }
    const QString failure = writer.write(Q(dir / shape.written), messages);
    if (asNobody) {
        EXPECT_EQ(::seteuid(0), 0);
    }
    return failure;
}

// What the folder holds once every name of the file reads `content`.
std::map<std::string, std::string> WithContent(std::map<std::string, std::string> entries, const std::string& content)
{
    // Folders and other entries keep their value, so a comparison with the result also shows a
    // file left beside or one that is gone.
    for (auto& [name, value] : entries)
        if (value == kOldContent)
            value = content;
    return entries;
}

// A fresh folder with the file made in it in the shape, and what the folder
// held then.
struct ShapedFolder {
    explicit ShapedFolder(const LinkShape& shape) : dir(place.path().toStdString())
    {
        shape.make(dir);
        before = didevod::test::DirectorySnapshot(dir);
    }
    // Opens every folder again, so that the whole folder can be removed.
    ~ShapedFolder()
    {
        // The top folder is opened first because the snapshot that names the folders below has to
        // read it. Removing an entry needs write and execute permission on its folder.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& [name, value] : didevod::test::DirectorySnapshot(dir))
            if (value == "<dir>")
                fs::permissions(dir / name, fs::perms::owner_all, fs::perm_options::add);
    }
    ShapedFolder(const ShapedFolder&) = delete;
    ShapedFolder& operator=(const ShapedFolder&) = delete;

    // Declared before `dir`, which the constructor fills from its path. It is destroyed after the
    // destructor's body, when the folders are open again.
    QTemporaryDir place;
    fs::path dir;
    std::map<std::string, std::string> before;
};

// A writing abandoned halfway, whichever way the file is written: every
// name keeps the old content, and nothing is left beside.
void ExpectAbandonedWritingLeavesEveryName(const LinkShape& shape, RecordingPlotMessages& messages)
{
    SCOPED_TRACE(std::string("abandoned, ") + shape.name);
    const ShapedFolder folder(shape);
    const Writer abandoned{"abandoned", [](const QString& path, RecordingPlotMessages&) {
                               FileWriting file(path);
                               file.write("half of the new content");
                               file.Cancel();
                               return file.Failure();
                           }};
    // The answer is not checked, because refused shapes may give a failure and the others none;
    // what counts is the folder.
    WriteAs(shape, abandoned, folder.dir, messages);
    EXPECT_EQ(didevod::test::DirectorySnapshot(folder.dir), folder.before);
}

TEST_F(FileWritingFailure, EveryNameOfTheFileReadsTheNewContentOrARefusalKeepsTheOldWithTheSystemsReason)
{
    for (const LinkShape& shape : kLinkShapes)
        ExpectAbandonedWritingLeavesEveryName(shape, messages);
    std::vector<Writer> writers(std::begin(kWriters), std::end(kWriters));
    writers.push_back({"replaced content", [](const QString& path, RecordingPlotMessages&) {
                           const std::error_code failure = ReplaceFileContent(path, "new\n", DiskFlush::Skipped);
                           return failure ? QString::fromStdString(failure.message()) : QString();
                       }});
    for (const Writer& writer : writers) {
        for (const LinkShape& shape : kLinkShapes) {
            SCOPED_TRACE(std::string(writer.name) + ", " + shape.name);
            const ShapedFolder folder(shape);
            const QString failure = WriteAs(shape, writer, folder.dir, messages);
            if (shape.refused) {
                // The last line of "Unable to open file ...\nPermission denied" is the reason, and
                // so is a message of one line, as the error code of ReplaceFileContent gives it.
                EXPECT_EQ(failure.split('\n').constLast(), "Permission denied") << failure.toStdString();
                EXPECT_EQ(didevod::test::DirectorySnapshot(folder.dir), folder.before);
                continue;
            }
            // Writers differ in what they write, so the text found under the written name is the
            // one expected under the file's other names.
            const std::string content = didevod::test::ReadFileText(folder.dir / shape.written);
            EXPECT_EQ(failure, QString());
            // Without this check the last one could pass for nothing: had the file kept its old
            // content, WithContent would change nothing and the snapshots would agree.
            EXPECT_NE(content, kOldContent);
            EXPECT_FALSE(content.empty());
            EXPECT_EQ(didevod::test::DirectorySnapshot(folder.dir), WithContent(folder.before, content));
        }
    }
}

}  // namespace
