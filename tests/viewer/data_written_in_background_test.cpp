// Export Data of an image and Save Plot Data of a curve are written off the
// window's thread: the window goes on handling its events and shows the
// progress with Cancel; the file is whole once the writing returns true.
// Cancel, or a request to close the window, stops the writing: the path is
// left as it was (no file, or the file that was there), with no file of the
// writing's own beside it, and a window whose close was held closes then.
// Copy Graph of an image is made the same way: the clipboard then holds
// the graph and its data as text, the same as the graph's data text made
// on the window's thread; a copy cancelled, or ended by a window's close
// or the application's exit, leaves the clipboard as it was.

#include "plot/contour_plot.h"
#include "plot/graph_data_text.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_data_file.h"
#include "plot/work_with_progress.h"
#include "tests/plot/file_size_limit.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/image_plane_pixels.h"
#include "viewer/contour_cells.h"
#include "viewer/image_resolution.h"
#include "viewer/result_graphs.h"
#include "viewer/viewer_application.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace didevod::test {
namespace {

constexpr int kCurvePoints = 400'000;
constexpr int kImageSide = 400;

// A graph of one curve of kCurvePoints points, or of a kImageSide square
// image drawn at a screen's resolution, its data written to a path, and
// the text of the whole file, written to a string on the window's thread.
struct WrittenView {
    const char* name;
    std::function<VGLGraphWidget*()> make;
    std::function<bool(VGLGraphWidget& graph, const QString& path)> write;
    std::function<QString(const PlotDataBase& plot)> text;
};

// What the plot writes in the format, as a string.
QString AsciiText(const PlotDataBase& plot, int format, const QString& before = QString())
{
    QString text = before;
    QTextStream stream(&text);
    plot.WriteAscii(stream, format);
    stream.flush();
    return text;
}

VGLGraphWidget* CurveGraph()
{
    Curve curve{QStringLiteral("Flux"), {}, {}};
    for (int i = 0; i < kCurvePoints; ++i) {
        curve.x.push_back(100.0 + 0.01 * i);
        curve.y.push_back(1.0 + (i % 977));
    }
    return MakeLineGraph(nullptr, {QStringLiteral("Spectrum"), QStringLiteral("E"), QStringLiteral("F")}, {curve},
                         false);
}

VGLGraphWidget* ImageGraph()
{
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(SquareImage(kImageSide), 0, &problem);
    if (!cells)
        return nullptr;
    VGLGraphWidget* graph = MakeCellContourGraph(
        nullptr, {QStringLiteral("Image"), QStringLiteral("x"), QStringLiteral("y")}, *cells,
        QStringLiteral("Intensity"), false);
    graph->resize(300, 300);
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph);
    return graph;
}

const WrittenView kViews[] = {
    {"Save Plot Data of a curve", CurveGraph,
     [](VGLGraphWidget& graph, const QString& path) {
         auto* plot = qobject_cast<VPlotData*>(graph.GetActiveLayer()->GetFirstPlot());
         return WritePlotDataFile(path, {plot}, QString(), &graph);
     },
     [](const PlotDataBase& plot) { return AsciiText(plot, 0, QStringLiteral("# Format ID: 1\n# \n# \n")); }},
    {"Export Data of an image", ImageGraph,
     [](VGLGraphWidget& graph, const QString& path) {
         const auto* plot = qobject_cast<VContourPlot*>(graph.GetActiveLayer()->GetFirstPlot());
         return WriteContourExport(path, *plot, ContourExportFormat::CommaSeparated, &graph);
     },
     [](const PlotDataBase& plot) { return AsciiText(plot, int(ContourExportFormat::CommaSeparated)); }},
};

QProgressDialog* ShownProgressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget))
            if (dialog->objectName() == QLatin1String(kWorkProgressDialogName) && dialog->isVisible())
                return dialog;
    return nullptr;
}

// What the window's thread did while the data was written.
struct Watched {
    bool written = false;
    int beats = 0;  // of a 10 ms timer, during the writing
    int beatsBeforeTheDialog = 0;
    bool dialogShown = false;
};

// Writes while a timer beats on the window's thread; `whenShown` is called
// at the beat the progress dialog is first seen.
Watched WatchedWriting(const std::function<bool()>& write, const std::function<void(QProgressDialog&)>& whenShown)
{
    Watched watched;
    bool writing = true;
    QTimer beat;
    beat.setInterval(10);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        if (!writing)
            return;
        ++watched.beats;
        QProgressDialog* dialog = ShownProgressDialog();
        if (dialog == nullptr && !watched.dialogShown)
            ++watched.beatsBeforeTheDialog;
        if (dialog != nullptr && !watched.dialogShown) {
            watched.dialogShown = true;
            whenShown(*dialog);
        }
    });
    beat.start();
    watched.written = write();
    writing = false;
    return watched;
}

QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ViewerDataWrittenInBackground : public testing::Test {
protected:
    void SetUp() override { PlotTestApplication(); }

    QString Path(const char* name) const { return QString::fromStdString((folder.path() / name).string()); }
    QStringList FolderFiles() const { return QDir(Path("")).entryList(QDir::Files | QDir::Hidden); }

    TempDir folder;
    RecordingPlotMessages messages;
};

TEST_F(ViewerDataWrittenInBackground, TheWindowHandlesEventsAndShowsProgressWhileTheFileIsWritten)
{
    for (const WrittenView& view : kViews) {
        SCOPED_TRACE(view.name);
        const std::unique_ptr<VGLGraphWidget> graph(view.make());
        ASSERT_NE(graph, nullptr);
        const QString path = Path("data.txt");
        const Watched watched = WatchedWriting([&] { return view.write(*graph, path); }, [](QProgressDialog&) {});
        EXPECT_TRUE(watched.written);
        EXPECT_TRUE(watched.dialogShown);
        EXPECT_GT(watched.beats, 2) << "the window's thread was held while the file was written";
        const QString whole = view.text(*graph->GetActiveLayer()->GetFirstPlot());
        EXPECT_GT(whole.size(), 1'000'000);
        EXPECT_TRUE(ReadAll(path) == whole) << "the file is not the plot's whole data";
        EXPECT_EQ(FolderFiles(), QStringList{"data.txt"});
        EXPECT_TRUE(messages.Texts().isEmpty());
        QFile::remove(path);
    }
}

TEST_F(ViewerDataWrittenInBackground, CancelOrACloseOfTheWindowStopsTheWritingAndLeavesThePathAsItWas)
{
    const struct {
        const char* name;
        const char* before;  // the path's content; null: no file
        bool closeWindow;    // else Cancel
    } cases[] = {
        {"Cancel, no file", nullptr, false},
        {"Cancel, a file there", "kept\n", false},
        {"window closed, a file there", "kept\n", true},
    };
    for (const WrittenView& view : kViews) {
        const std::unique_ptr<VGLGraphWidget> graph(view.make());
        ASSERT_NE(graph, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(view.name) + ": " + c.name);
            const QString path = Path("data.txt");
            if (c.before != nullptr) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(c.before);
            }
            QWidget window;
            window.show();
            const Watched watched = WatchedWriting([&] { return view.write(*graph, path); },
                                                   [&](QProgressDialog& dialog) {
                                                       if (c.closeWindow)
                                                           window.close();
                                                       else
                                                           dialog.findChild<QPushButton*>()->click();
                                                   });
            ASSERT_TRUE(watched.dialogShown);
            EXPECT_FALSE(watched.written);
            EXPECT_EQ(QFile::exists(path), c.before != nullptr);
            if (c.before != nullptr) {
                EXPECT_EQ(ReadAll(path), QString::fromLatin1(c.before));
            }
            EXPECT_EQ(FolderFiles(), c.before != nullptr ? QStringList{"data.txt"} : QStringList{});
            EXPECT_TRUE(messages.Texts().isEmpty());
            QCoreApplication::processEvents();
            EXPECT_EQ(window.isVisible(), !c.closeWindow) << "a held close is made once the writing has stopped";
            QFile::remove(path);
        }
    }
}

// A write past the limit on the size of files (ulimit -f) fails as on a
// full disk: the system's reason said, the file that was there kept. Run in
// a child of the test program that starts with the signal of the limit at
// its default action, which would end a program that did not ignore it.
TEST_F(ViewerDataWrittenInBackground, AWritePastTheFileSizeLimitSaysFileTooLargeAndKeepsTheOldFile)
{
    if (!InFileSizeLimitChild())
        return RunInChildWithDefaultFileSizeSignal();
    for (const WrittenView& view : kViews) {
        SCOPED_TRACE(view.name);
        const std::unique_ptr<VGLGraphWidget> graph(view.make());
        ASSERT_NE(graph, nullptr);
        const QString path = Path("data.txt");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept\n");
        }
        messages.Clear();
        bool written = true;
        {
            const FileSizeLimit limit(64 * 1024);
            written = view.write(*graph, path);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(messages.Texts(), QStringList{"Unable to write file " + path + "\nFile too large. The file keeps its old content."});
        EXPECT_EQ(ReadAll(path), QStringLiteral("kept\n"));
        EXPECT_EQ(FolderFiles(), QStringList{"data.txt"});
        QFile::remove(path);
    }
}

// The clipboard's format of the graph handed on whole, as Qt names it.
const QString kEmbeddedGraphMime = QStringLiteral("application/x-qt-windows-mime;value=\"Embedded Object\"");

// What `watch` saw, run as the program runs its work, from within the
// application's own event loop, which an exit of the application ends
// with every loop within it; it is ended after the work in any case.
Watched WatchedWithinTheApplicationsLoop(const std::function<Watched()>& watch)
{
    Watched watched;
    QTimer::singleShot(0, qApp, [&] {
        watched = watch();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    return watched;
}

class ViewerGraphCopiedInBackground : public ViewerDataWrittenInBackground {
protected:
    void SetUp() override
    {
        ViewerDataWrittenInBackground::SetUp();
        PrepareViewerApplication();
        graph.reset(ImageGraph());
        ASSERT_NE(graph, nullptr);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    // Edit > Copy Graph as the user chooses it; true once the clipboard has changed.
    bool CopyGraph()
    {
        graph->GetMenuEdit()->CopyGraph();
        return QGuiApplication::clipboard()->text() != QLatin1String("before");
    }

    std::unique_ptr<VGLGraphWidget> graph;
};

TEST_F(ViewerGraphCopiedInBackground, TheWindowHandlesEventsAndShowsProgressWhileTheGraphIsCopied)
{
    const Watched watched = WatchedWriting([&] { return CopyGraph(); }, [](QProgressDialog&) {});
    EXPECT_TRUE(watched.written);
    EXPECT_TRUE(watched.dialogShown);
    EXPECT_GT(watched.beats, 2) << "the window's thread was held while the graph was copied";
    EXPECT_TRUE(messages.Texts().isEmpty());
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasFormat(kEmbeddedGraphMime));
    const QString text = GraphDataText(*graph);
    EXPECT_GT(text.size(), 1'000'000);
    EXPECT_TRUE(copied->text() == text) << "the copied text is not the graph's data text";
}

// The window's thread paints and takes its other threads' results from
// the start of the work, not only once the dialog is up a tenth of a
// second later; the user's input waits meanwhile.
TEST_F(ViewerGraphCopiedInBackground, TheWindowsThreadTurnsFromTheStartOfTheWorkBeforeAnyDialog)
{
    struct Work {
        std::string name;
        std::function<bool()> run;
    };
    std::vector<Work> works{{"Copy Graph", [&] { return CopyGraph(); }}};
    std::vector<std::unique_ptr<VGLGraphWidget>> written;
    for (const WrittenView& view : kViews) {
        written.emplace_back(view.make());
        ASSERT_NE(written.back(), nullptr);
        works.push_back({view.name, [&view, graph = written.back().get(), path = Path("data.txt")] {
                             return view.write(*graph, path);
                         }});
    }
    for (const Work& work : works) {
        SCOPED_TRACE(work.name);
        const Watched watched = WatchedWriting(work.run, [](QProgressDialog&) {});
        EXPECT_TRUE(watched.written);
        EXPECT_GT(watched.beatsBeforeTheDialog, 0) << "the window's thread was held until the dialog showed";
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST_F(ViewerGraphCopiedInBackground, CancelACloseOfTheWindowOrTheApplicationsExitLeavesTheClipboardAsItWas)
{
    enum class Ending { Cancel, WindowClosed, ApplicationExit };
    const struct {
        const char* name;
        Ending ending;
    } cases[] = {{"application's exit", Ending::ApplicationExit},
                 {"Cancel", Ending::Cancel},
                 {"window closed", Ending::WindowClosed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.show();
        const auto watch = [&] {
            return WatchedWriting([&] { return CopyGraph(); }, [&](QProgressDialog& dialog) {
                if (c.ending == Ending::Cancel)
                    dialog.findChild<QPushButton*>()->click();
                else if (c.ending == Ending::WindowClosed)
                    window.close();
                else
                    QCoreApplication::exit(0);
            });
        };
        const Watched watched = c.ending == Ending::ApplicationExit ? WatchedWithinTheApplicationsLoop(watch) : watch();
        ASSERT_TRUE(watched.dialogShown);
        EXPECT_FALSE(watched.written);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        EXPECT_TRUE(messages.Texts().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(window.isVisible(), c.ending != Ending::WindowClosed)
            << "a held close is made once the copy has stopped";
    }
}

}  // namespace
}  // namespace didevod::test
