#include "plot/file_writing.h"

#include "plot/graph_widget.h"
#include "plot/help_list_file.h"
#include "plot/plot_template.h"
#include "tests/plot/failing_paths.h"
#include "tests/plot/file_size_limit.h"
#include "tests/plot/plot_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace didevod::test;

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
};

TEST_F(FileWritingFailure, EveryWriterSaysWhyItFailedWithTheSystemsReason)
{
    for (const Writer& writer : kWriters) {
        for (const FailingPath& place : FailingPathsIn(folder.path(), QStringLiteral("out"))) {
            EXPECT_EQ(writer.write(place.path, messages), place.failure) << writer.name;
        }
    }
}

TEST_F(FileWritingFailure, AFileThatFailsHalfwayLeavesTheOldFileAndNoOther)
{
    if (!didevod::test::InFileSizeLimitChild())
        return didevod::test::RunInChildWithDefaultFileSizeSignal();
    const QString path = Path(QStringLiteral("kept"));
    ASSERT_TRUE(WriteWholeFile(path, "the old file").isEmpty());
    {
        FileSizeLimit limit(20);
        EXPECT_EQ(WriteWholeFile(path, QByteArray(100, 'x')), "Unable to write file " + path + "\nFile too large");
    }
    EXPECT_EQ(FilesInFolder(), QStringList{"kept"});
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the old file");
}

TEST_F(FileWritingFailure, ACancelledOrFailedWritingLeavesNoFileAndFurtherWritesFail)
{
    {
        FileWriting cancelled(Path(QStringLiteral("cancelled")));
        ASSERT_TRUE(cancelled.IsOpen());
        EXPECT_EQ(cancelled.write("some"), 4);
        cancelled.Cancel();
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
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
    EXPECT_EQ(WriteWholeFile(path, "data"), QString());
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), "/dev/null") << "the link was not replaced";
}

}  // namespace
