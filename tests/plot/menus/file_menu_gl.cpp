/*
 * Drives the graph's file menu by triggering its numbered items: 4500 saves data, 4501 exports an
 * image, 4502 prints, 4503 imports and 4504 saves a template. A test first scripts the dialogs'
 * answers in `dialogs`, because the dialogs run inside trigger(). It then looks at the files left
 * in the fixture's folder, at the texts gathered in `messages` and at the counters of the graph.
 * That graph is a PrintSpyGraph, so a print made from the feedback pass can be told from one that
 * grabbed a raster.
 */
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_menus.h"
#include "plot/gl_feedback_printer.h"
#include "plot/graph_widget_3d.h"
#include "plot/page_resolution_curves.h"
#include "plot/plot_data_file.h"
#include "plot/save_dialogs.h"
#include "plot/shade_region_overlay.h"
#include "plot/work_with_progress.h"
#include "tests/plot/failing_paths.h"
#include "tests/plot/graph3d/graph3d_fixture.h"
#include "tests/plot/menus/menu_fixture.h"
#include "tests/plot/requested_termination.h"

#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <optional>
#include <random>
#include <thread>

namespace {

using namespace didevod::test;

// A graph that records its feedback passes and plot rasters, and may be
// told the value count of its feedback pass.
template <class Graph>
class PrintSpyGraph : public Graph {
public:
    using Graph::Graph;

    // The real pass runs even when a count is forced, so only the value handed to the caller
    // differs. Whether plots are drawn is read before the pass, at the moment the printing code
    // has chosen it.
    int RenderFeedback() override
    {
        ++feedbackPasses;
        // `this->` is needed because the base class depends on the template parameter; an
        // unqualified name would not be looked up there.
        plotsInFeedback = this->GetDrawPlots();
        const int count = Graph::RenderFeedback();
        lastCount = forcedCount ? *forcedCount : count;
        return lastCount;
    }
    QImage GrabGraphImage() override
    {
        ++rasters;
        return Graph::GrabGraphImage();
    }

    // Empty lets the real count through. A value replaces the returned count and lastCount alike.
    std::optional<int> forcedCount;
    int feedbackPasses = 0;
    int lastCount = 0;  // of the last feedback pass
    int rasters = 0;
    // Starts as true, so it says something only once feedbackPasses shows that a pass has run; the
    // tests check the two together.
    bool plotsInFeedback = true;
};

// Puts a spy graph in place of the base fixture's graph and gives it two line plots, so every test
// starts with the same curves on the first layer.
class FileMenu : public MenuFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test writes outside a
        // valid folder.
        ASSERT_TRUE(folder.isValid());
        graph = std::make_unique<PrintSpyGraph<VGLGraphWidget>>(nullptr, "X", "Y", "Z", 1, "graph");
        Show(graph.get());
        // Te has three points and Ne two. The save test looks for Te as the first data set in the
        // file and for Ne's count of 2.
        te = NewLinePlot("Te", DoubleArray{0, 1, 2}, DoubleArray{1, 4, 9});
        ne = NewLinePlot("Ne", DoubleArray{0, 1}, DoubleArray{2e20, 3e21});
        ASSERT_TRUE(AddToLayer(te));
        ASSERT_TRUE(AddToLayer(ne));
    }

    // Waits until the window is exposed, so a test's first grab or print finds the widget on
    // screen. The size set here is also what the image test expects of each exported file.
    static void Show(QWidget* widget)
    {
        widget->resize(320, 240);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    }

    // A curve of ten million points added to the graph: rising, each
    // point's y in one of three bands, or a scatter (whose cut takes long).
    VPlotData* AddTenMillionPointCurve(bool scatter = false)
    {
        constexpr int kPoints = 10'000'000;
        DoubleArray x(kPoints);
        DoubleArray y(kPoints);
        // The fixed seed gives the same scatter in every run.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> unit(0.0, 2.0);
        for (int i = 0; i < kPoints; ++i) {
            // The rising x goes from 0 to just under 2: i = 5,000,000 gives 1.0. Writing 2.0 keeps
            // the division in doubles; whole numbers would give 0 or 1. A scattered x is in no
            // order at all.
            x[i] = scatter ? unit(random) : 2.0 * i / kPoints;
            // The bands come from i % 3: i = 4 gives 1 + 1 + sin(0.00004), about 2.00004, while i
            // = 5 gives about 3.00005. Neighbouring points thus jump between bands, and the sine
            // moves all three slowly, through about 16 periods over the curve.
            y[i] = scatter ? unit(random) : 1.0 + (i % 3) + std::sin(i * 1e-5);
        }
        VPlotData* large = NewLinePlot("large", x, y);
        // Null tells the caller that the layer did not take the curve; the tests assert on it
        // before they use the pointer.
        return AddToLayer(large) ? large : nullptr;
    }

    // The static_cast checks nothing. It holds because SetUp stores exactly this type in `graph`,
    // so a test that puts another graph there must not call Spy().
    PrintSpyGraph<VGLGraphWidget>* Spy() const { return static_cast<PrintSpyGraph<VGLGraphWidget>*>(graph.get()); }
    VMenuFile* Menu() const { return graph->GetMenuFile(); }

    // Print dialogs print to a PDF file of the folder.
    QString PrintToPdf()
    {
        const QString path = Path("graph.pdf");
        // This only installs the answer; nothing is printed until item 4502 is triggered. The path
        // is captured by value because the script is called after this function has returned.
        dialogs.otherDialogs = [path](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            if (print == nullptr) {
                return int(QDialog::Rejected);
            }
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        };
        return path;
    }

    // The template options answered as a user who saves `fileName` into the
    // folder; other dialogs rejected.
    int SaveTemplateIntoFolder(QDialog& dialog, const QString& fileName) const
    {
        auto* options = qobject_cast<DlgSaveTemplate*>(&dialog);
        if (options == nullptr) {
            return int(QDialog::Rejected);
        }
        // Setting the index from code does not emit the combo box's activated signal, so the slot
        // is called by hand, as a user's choice would do. Without this choice the template goes to
        // the application folder, as a later test shows.
        options->m_saveAsCombo->setCurrentIndex(2);
        options->OnSaveAsComboActivated(2);
        options->m_fileNameLineEdit->setText(fileName);
        options->m_saveDirectoryLineEdit->setText(folder.path());
        options->accept();
        // The dialog's own result is passed on instead of a fixed Accepted, so that whatever
        // accept() decided reaches the caller.
        return options->result();
    }

    // Outlives the test's body, while many scripts capture the body's locals by reference. No
    // dialog may therefore run once the body has returned.
    ScriptedDialogs dialogs;
    VPlotData* te = nullptr;
    VPlotData* ne = nullptr;
};

TEST_F(FileMenu, SavePlotDataWritesTheChosenPlotsUnderTheVpdExtension)
{
    dialogs.otherDialogs = SaveEveryPlot;
    dialogs.fileName = Path("profiles");
    Menu()->FindItem(4500)->trigger();
    const QString written = ReadAll(Path("profiles.vpd"));
    EXPECT_TRUE(written.startsWith("# Format ID: 1\n# \n# \n# Dataset: Te\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("# Dataset: Ne\n# Number of points = 2\n"));
    // Compared as QDir objects, not as strings, so that two spellings of the same folder are
    // equal.
    EXPECT_EQ(QDir(graph->GetDirectory()), QDir(folder.path())) << "the working directory follows the dialog";

    // An existing "out.VPD.vpd" is asked about; No writes nothing.
    WriteAll(Path("out.VPD.vpd"), "kept");
    // The extension is matched by case: `out.VPD` does not count as ending in `.vpd` and becomes
    // `out.VPD.vpd`. The question has to be about that final name, or the old file would be
    // overwritten unasked.
    dialogs.fileName = Path("out.VPD");
    dialogs.answerYes = false;
    Menu()->FindItem(4500)->trigger();
    EXPECT_EQ(ReadAll(Path("out.VPD.vpd")), "kept");
    // One question over both saves: `profiles.vpd` did not exist, so the first save had nothing to
    // ask.
    EXPECT_EQ(dialogs.questions.size(), 1);
}

TEST_F(FileMenu, OnAContourLayerSaveDataExportsTheGridInTheChosenFormat)
{
    VGraphLayer* contours = graph->AddLayer("X", "Y", "Z", 0);
    ASSERT_TRUE(contours->AddContourPlot(NewContourFixture(graph.get()), false, true, true));
    // The first layer holds the line plots, so the contour layer has to be the active one for the
    // item to export a grid.
    graph->SetActiveLayer(contours);
    // Qt separates the filters of a file dialog with two semicolons. Entry 1 is the second filter,
    // the one that leads to a `.dat` file.
    const QStringList filters = ContourExportFilter().split(";;");
    dialogs.nameFilter = filters[1];
    dialogs.fileName = Path("grid");
    Menu()->FindItem(4500)->trigger();
    const QStringList lines = ReadAll(Path("grid.dat")).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "variables = \"x\", \"y\", \"z\",");
    EXPECT_TRUE(lines[1].startsWith("zone, f=point, i=3, j=2, t=\"c")) << lines[1].toStdString();
    EXPECT_EQ(lines[3], "    1.000000e+00    0.000000e+00    1.000000e+00");
}

TEST_F(FileMenu, EveryImageFormatWritesAnImageOfTheGraphsSize)
{
    // The order matters twice: position i is compared with GetImageFormatIndex(), and
    // extensions[i] belongs to filters[i]. A new format needs an entry at the same place in both
    // lists.
    const QStringList filters = {"BMP (*.bmp)", "PNG (*.png)", "XBM (*.xbm)", "XPM (*.xpm)", "JPEG (*.jpg)",
                                 "PNM portable bitmap (*.pbm)", "PNM portable graymap (*.pgm)",
                                 "PNM portable pixmap (*.ppm)"};
    const QStringList extensions = {".bmp", ".png", ".xbm", ".xpm", ".jpg", ".pbm", ".pgm", ".ppm"};
    // A widget's size is in logical pixels, the image's in device pixels: 320 by 240 at a ratio of
    // 2 gives 640 by 480.
    const QSize pixels = graph->size() * graph->devicePixelRatio();
    for (int i = 0; i < filters.size(); ++i) {
        dialogs.nameFilter = filters[i];
        dialogs.fileName = Path("graph" + QString::number(i));
        Menu()->FindItem(4501)->trigger();
        EXPECT_EQ(VGLGraphWidget::GetImageFormatIndex(), i);
        const QString path = Path("graph" + QString::number(i) + extensions[i]);
        QImageReader reader(path);
        // A file that is absent or unreadable gives an invalid size, so this comparison covers
        // those cases too.
        EXPECT_EQ(reader.size(), pixels) << path.toStdString();
    }
    dialogs.nameFilter = filters[1];
    // A mixed-case extension does not count as one, so `.png` is added. Compare `spec.BMP` in the
    // next test, which is kept as typed.
    dialogs.fileName = Path("g.Png");
    Menu()->FindItem(4501)->trigger();
    EXPECT_TRUE(QFile::exists(Path("g.Png.png")));
    EXPECT_TRUE(messages.Texts().isEmpty());

    // The second pass of the loop wrote this file. PNG loses nothing, so a pixel near the corner
    // can be compared exactly.
    const QImage image(Path("graph1.png"));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)) << "the white background";
}

TEST_F(FileMenu, ANameTypedWithAnImageExtensionIsWrittenAsTypedInTheFormatItNames)
{
    struct Case {
        const char* filter;
        const char* name;
        QByteArray format;  // as the image reader recognises the written file
    };
    const Case cases[] = {
        {"BMP (*.bmp)", "spec.png", "png"},
        {"PNG (*.png)", "spec.jpg", "jpeg"},
        {"PNG (*.png)", "spec.BMP", "bmp"},
        {"BMP (*.bmp)", "spec.txt", "bmp"},  // not an image extension: ".bmp" is added
    };
    for (const Case& c : cases) {
        dialogs.nameFilter = c.filter;
        dialogs.fileName = Path(c.name);
        Menu()->FindItem(4501)->trigger();
        // Only the `.txt` name gets an addition: `spec.txt` becomes `spec.txt.bmp`, and the others
        // stay as typed.
        const QString written = QString::fromLatin1(c.name) + (QByteArray(c.name).endsWith(".txt") ? ".bmp" : "");
        QImageReader reader(Path(written));
        EXPECT_EQ(reader.format(), c.format) << c.name;
        // The filter keeps any file whose name contains the typed one, so a stray `spec.png.bmp`
        // would turn up here, next to `spec.png` or in its place.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(QString::fromLatin1(c.name)),
                  QStringList{written})
            << "no second extension";
        QFile::remove(Path(written));
    }
    // Index 0 is the BMP filter of the last case. The typed extension decides the format of one
    // file but does not change the remembered filter.
    EXPECT_EQ(VGLGraphWidget::GetImageFormatIndex(), 0) << "the chosen filter is remembered";
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(FileMenu, AnImageThatCannotBeWrittenIsReportedWithTheSystemsReason)
{
    dialogs.nameFilter = "PNG (*.png)";
    // Each place pairs a path that cannot be written with the text expected for it. The messages
    // are cleared on each turn, so the comparison also proves that exactly one was shown.
    for (const FailingPath& place : FailingPathsIn(folder.path(), QStringLiteral("graph.png"))) {
        messages.Clear();
        dialogs.fileName = place.path;
        Menu()->FindItem(4501)->trigger();
        EXPECT_EQ(messages.Texts(), QStringList{place.failure});
    }
}

// The plots are drawn inside the single feedback pass, so no raster is grabbed. The graph holds
// its feedback printer only while printing, hence the null pointer afterwards.
TEST_F(FileMenu, ALineGraphPrintsAsVectorsToPdf)
{
    const QString path = PrintToPdf();
    Menu()->FindItem(4502)->trigger();
    EXPECT_EQ(Spy()->feedbackPasses, 1);
    EXPECT_TRUE(Spy()->plotsInFeedback);
    EXPECT_EQ(Spy()->rasters, 0);
    EXPECT_EQ(graph->GetFeedbackPrinter(), nullptr);
    EXPECT_TRUE(ReadAll(path).startsWith("%PDF"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// A curve of ten million points is printed from its cut at the page's
// resolution, made on another thread: the feedback pass holds the rest of
// the graph alone, and the points painted are a few a column of the page,
// however many the curve has; its symbols, every point's or those of an
// interval, are stamped at the page's pixels where such a point lies.
TEST_F(FileMenu, ATenMillionPointCurvePrintsAFewPointsAPageColumnCutOnAnotherThread)
{
    const QString path = PrintToPdf();
    Menu()->FindItem(4502)->trigger();
    // Taken before the large curve is added. The later passes must return this same count, which
    // proves that they hold none of the curve's points.
    const int passOfTheRest = Spy()->lastCount;
    ASSERT_GT(passOfTheRest, 0);
    VPlotData* large = AddTenMillionPointCurve();
    ASSERT_NE(large, nullptr);
    const struct {
        const char* what;
        bool symbols;
        int interval;
    } cases[] = {{"no symbols", false, 1}, {"every point's symbol", true, 1}, {"every third point's symbol", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The PDF of the previous print would satisfy the last check of this loop, so it has to go
        // first. The first turn removes the one from the baseline print.
        ASSERT_TRUE(QFile::remove(path));
        large->SetSymbolsShown(c.symbols, false);
        large->SetSymbolInterval(c.interval, false);
        messages.Clear();
        // Reset on each turn because the baseline print and the earlier cases have counted as
        // well.
        Spy()->feedbackPasses = 0;
        Menu()->FindItem(4502)->trigger();
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(Spy()->feedbackPasses, 1);
        EXPECT_EQ(Spy()->lastCount, passOfTheRest) << "the pass holds the curve's points";
        const PageCurvesWork work = PageResolutionCurves::LastWork();
        EXPECT_EQ(work.curvesCut, 1U);
        EXPECT_NE(work.cutOn, std::this_thread::get_id());
        // This printer prints nothing. It only supplies the page's width in device pixels, the
        // most columns a cut can have.
        QPrinter page(QPrinter::PrinterResolution);
        page.setOutputFormat(QPrinter::PdfFormat);
        EXPECT_GT(work.cutColumns, 0U);
        EXPECT_LE(work.cutColumns, std::size_t(page.width()));
        EXPECT_GT(work.verticesPrinted, 0U);
        // The bound depends on the page, not on the curve: a cut of 5,000 columns may paint up to
        // 30,000 vertices, against ten million points.
        EXPECT_LE(work.verticesPrinted, 6 * work.cutColumns);
        EXPECT_EQ(work.symbolPixels > 0, c.symbols);
        // The curve rises across the page: a symbol in every column of it.
        EXPECT_GE(work.symbolsStamped, c.symbols ? work.cutColumns : 0U);
        EXPECT_EQ(work.symbolsStamped > 0, c.symbols);
        EXPECT_TRUE(ReadAll(path).startsWith("%PDF"));
    }
}

// A print cancelled while its large curves are cut for the page paints
// nothing on the print device, so that a printer is sent nothing, and
// writes no file.
TEST_F(FileMenu, APrintCancelledWhileItsLargeCurvesAreCutPaintsNothingAndWritesNoFile)
{
    const QString path = PrintToPdf();
    VPlotData* large = AddTenMillionPointCurve(true);
    ASSERT_NE(large, nullptr);
    for (const bool symbols : {false, true}) {
        SCOPED_TRACE(symbols ? "with symbols" : "without symbols");
        large->SetSymbolsShown(symbols, false);
        messages.Clear();
        int cancelled = 0;
        QTimer beat;
        // The menu item does not return until the print is over, so the click has to come from a
        // timer that fires in the event loop running meanwhile.
        beat.setInterval(10);
        QObject::connect(&beat, &QTimer::timeout, [&cancelled] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                // Clicks once only: the dialog may still be visible at the next beat. The object
                // name tells it from any other progress dialog.
                if (cancelled == 0 && dialog != nullptr &&
                    dialog->objectName() == QLatin1String(kWorkProgressDialogName) && dialog->isVisible()) {
                    dialog->findChild<QPushButton*>()->click();
                    ++cancelled;
                }
            }
        });
        beat.start();
        // The count belongs to the class, not to one print, so it is compared with its value just
        // before this print.
        const std::uint64_t paintingsBefore = GLFeedbackPrinter::PaintingsBegun();
        Menu()->FindItem(4502)->trigger();
        beat.stop();
        // Had the cut ended before a beat found the dialog, the print would have gone through and
        // the checks below would mean nothing. The scattered curve is used to leave time for the
        // click.
        ASSERT_EQ(cancelled, 1) << "cancelled while the curve was cut";
        EXPECT_EQ(GLFeedbackPrinter::PaintingsBegun(), paintingsBefore) << "nothing painted on the device";
        // No print in this test succeeds, so the file has never existed and need not be removed
        // between the turns.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QStringLiteral("; ")).toStdString();
    }
}

// With a shade region, plots are switched off for the feedback pass and come from one grabbed
// image instead; axes and texts stay with the pass. The switch must be put back afterwards, or the
// screen would lose its plots.
TEST_F(FileMenu, AShadedGraphPrintsItsPlotsAsARasterUnderTheVectorPass)
{
    graph->AddShadeRegion(ShadeRegion{te->GetId(), ne->GetId(), 0.5f, 0.5f, 1.0f, 0.5f});
    ASSERT_TRUE(graph->HasShadeRegions());
    const QString path = PrintToPdf();
    Menu()->FindItem(4502)->trigger();
    EXPECT_EQ(Spy()->feedbackPasses, 1);
    EXPECT_FALSE(Spy()->plotsInFeedback);
    EXPECT_TRUE(graph->GetDrawPlots()) << "drawn again on screen";
    EXPECT_EQ(Spy()->rasters, 1);
    EXPECT_TRUE(ReadAll(path).startsWith("%PDF"));
}

TEST_F(FileMenu, AFeedbackPassWithoutRoomOrWithoutOutputIsReported)
{
    // Only the script is wanted here, so the returned path is dropped.
    PrintToPdf();
    const struct {
        int count;
        const char* message;
    } cases[] = {{-1, "Not enough room in buffer to print."}, {0, "OpenGL error, cannot print."}};
    for (const auto& c : cases) {
        messages.Clear();
        // In OpenGL a negative count means that the feedback buffer overflowed, and 0 that nothing
        // was written to it. Forcing the count reaches both cases without a huge or a broken
        // graph.
        Spy()->forcedCount = c.count;
        Menu()->FindItem(4502)->trigger();
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        // The printer has to be let go on the failing paths too, not only after a good print.
        EXPECT_EQ(graph->GetFeedbackPrinter(), nullptr);
    }
}

TEST_F(FileMenu, AGraphWithA3DLayerPrintsItsImageEvenWithShading)
{
    auto surface = std::make_unique<PrintSpyGraph<VGLGraphWidget3D>>(nullptr, "X", "Y", "Z", 8, "surface");
    Show(surface.get());
    auto* set = new ContourDataSet(surface.get(), QString(), QString());
    set->AddRegion(MakeGridRegion(5, -1, 1, -1, 1, Paraboloid));
    auto* plot = new VContourPlot3D(set, "Default", surface.get(), false);
    // A graph made with type 8 has a VGraphLayer3D as its active layer, so the cast is used
    // directly.
    qobject_cast<VGraphLayer3D*>(surface->GetActiveLayer())->AddContourPlot3D(plot, false, true, true, true);
    // On a 2-D graph a region leads to a raster plus a feedback pass. Here it must not: the count
    // of passes below stays at 0.
    surface->AddShadeRegion(ShadeRegion{1, 2, 0.5f, 0.5f, 1.0f, 0.5f});
    const QString path = PrintToPdf();
    surface->GetMenuFile()->FindItem(4502)->trigger();
    EXPECT_EQ(surface->feedbackPasses, 0);
    EXPECT_TRUE(ReadAll(path).startsWith("%PDF"));
    // A PDF begins with `%PDF` whatever it holds, so its size is checked as well.
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

// The printer is the graph's own, made once: a second print, drawn from the
// feedback pass or from the image of a 3-D graph, opens the dialog on the
// printer as the first print left it, and prints where it is then sent.
TEST_F(FileMenu, ASecondPrintOffersThePrinterAsTheFirstLeftIt)
{
    auto surface = std::make_unique<PrintSpyGraph<VGLGraphWidget3D>>(nullptr, "X", "Y", "Z", 8, "surface");
    Show(surface.get());
    const struct {
        const char* what;
        VGLGraphWidget* graph;
    } cases[] = {{"a line graph", graph.get()}, {"a 3-D graph", surface.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList paths{Path(QStringLiteral("first %1.pdf").arg(c.what)),
                                Path(QStringLiteral("second %1.pdf").arg(c.what))};
        QStringList offered;
        dialogs.otherDialogs = [&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            // A third dialog would index past the two paths, so it is rejected and not recorded.
            if (print == nullptr || offered.size() >= paths.size()) {
                return int(QDialog::Rejected);
            }
            // The name is read before it is replaced, so it shows what the dialog was offered. The
            // first call then sets paths[0] and the second paths[1], which is why offered[1] must
            // equal paths[0].
            offered.append(print->printer()->outputFileName());
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(paths[offered.size() - 1]);
            return int(QDialog::Accepted);
        };
        for (int print = 0; print < 2; ++print) {
            c.graph->GetMenuFile()->FindItem(4502)->trigger();
        }
        ASSERT_EQ(offered.size(), 2);
        EXPECT_EQ(offered[1], paths[0]);
        for (const QString& path : paths) {
            EXPECT_TRUE(ReadAll(path).startsWith("%PDF")) << path.toStdString();
        }
    }
}

TEST_F(FileMenu, SaveAsTemplateWritesOnlyAfterTheDialogAndTheOverwriteQuestion)
{
    QSignalSpy saved(Menu(), &VMenuFile::TemplateSaved);
    QString fileName = "look";
    // Captures fileName by reference, so the assignment further down changes the next answer.
    dialogs.otherDialogs = [&](QDialog& dialog) { return SaveTemplateIntoFolder(dialog, fileName); };
    Menu()->FindItem(4504)->trigger();
    const QString path = QDir::cleanPath(Path("look.vgt"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0][0].toString(), path);
    const qint64 size = QFileInfo(path).size();
    EXPECT_GT(size, 0);

    dialogs.answerYes = false;
    // The known content makes an unwanted overwrite visible.
    WriteAll(path, "old");
    Menu()->FindItem(4504)->trigger();
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(dialogs.questions.last(),
              "Overwrite Template File? | The file " + path + " already exists.\nDo you want to overwrite it?");

    // A save that fails emits nothing.
    dialogs.answerYes = true;
    // A directory cannot be opened as a file for writing, whatever rights the user has, so the
    // save is sure to fail.
    QDir(folder.path()).mkdir("taken.vgt");
    fileName = "taken";
    Menu()->FindItem(4504)->trigger();
    EXPECT_EQ(saved.size(), 1);
    EXPECT_FALSE(messages.Texts().isEmpty());
}

// A termination request that comes while a dialog is open is answered
// inside the dialog's own loop, and the program may end only later: a user
// who then accepts the dialog, and every dialog after it, starts nothing.
// Without a request the same answers write the file.
TEST_F(FileMenu, ADialogAcceptedOnceTheProgramIsAskedToEndWritesNothing)
{
    const QString pdf = PrintToPdf();
    // A copy of the PDF script, taken before the member is replaced. Calling the member from
    // inside the new script would call that script again without end.
    const std::function<int(QDialog&)> print = dialogs.otherDialogs;
    dialogs.otherDialogs = [&](QDialog& dialog) {
        if (qobject_cast<DlgSaveData*>(&dialog) != nullptr) {
            return SaveEveryPlot(dialog);
        }
        if (qobject_cast<DlgSaveTemplate*>(&dialog) != nullptr) {
            return SaveTemplateIntoFolder(dialog, "look");
        }
        return print(dialog);
    };
    dialogs.nameFilter = "PNG (*.png)";
    const struct {
        const char* item;
        int id;
        QString chosen;  // the name the file dialogs answer with
        QString written;
        QStringList dialogsRun;  // without a request
    } cases[] = {
        {"Save Plot Data", 4500, Path("profiles"), Path("profiles.vpd"), {"DlgSaveData", "FileDialogSave"}},
        {"Export Graph Image", 4501, Path("picture"), Path("picture.png"), {"FileDialogSave"}},
        {"Print Graph", 4502, QString(), pdf, {"QPrintDialog"}},
        {"Save as Template", 4504, QString(), QDir::cleanPath(Path("look.vgt")), {"DlgSaveTemplate"}},
    };
    for (const bool requested : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.item) + (requested ? ", asked to end while its first dialog is open" : ""));
            // The round without a request leaves these files behind, and the second round has to
            // prove that none is written.
            QFile::remove(c.written);
            dialogs.runs.clear();
            dialogs.fileName = c.chosen;
            // Made anew for each case and destroyed at its end, which withdraws the request before
            // the next case. It is set only by the first dialog to open.
            std::optional<RequestedTermination> request;
            dialogs.whileOpen = [&] {
                if (requested && !request) {
                    request.emplace();
                }
            };
            Menu()->FindItem(c.id)->trigger();
            EXPECT_EQ(QFile::exists(c.written), !requested);
            // With a request only the first dialog runs: saving plot data stops after DlgSaveData,
            // and its file dialog never opens.
            EXPECT_EQ(dialogs.runs, requested ? c.dialogsRun.mid(0, 1) : c.dialogsRun);
        }
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_FALSE(TerminationRequested()) << "each request forgotten";
}

TEST_F(FileMenu, TheApplicationTemplateFolderIsMadeOnItsFirstUse)
{
    const QString previous = QDir::currentPath();
    // The application's template folder is a relative path, so the current directory decides where
    // it is made.
    QDir::setCurrent(folder.path());
    QSignalSpy saved(Menu(), &VMenuFile::TemplateSaved);
    dialogs.otherDialogs = [](QDialog& dialog) {
        auto* options = qobject_cast<DlgSaveTemplate*>(&dialog);
        if (options == nullptr) {
            return int(QDialog::Rejected);
        }
        options->m_fileNameLineEdit->setText("first");
        options->accept();
        return options->result();
    };
    Menu()->FindItem(4504)->trigger();
    // Restored before the assertions: a failing ASSERT leaves the test at once, and later tests
    // would run in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0][0].toString(), "Application_Templates/first.vgt");
    EXPECT_TRUE(QFile::exists(Path("Application_Templates/first.vgt")));
}

TEST_F(FileMenu, ImportDataMakesDataSetsAndOpensTheList)
{
    const QString path = Path("imported.vpd");
    ASSERT_TRUE(WritePlotDataFile(path, {te, ne}, QString(), nullptr));
    dialogs.fileName = path;
    Menu()->FindItem(4503)->trigger();
    EXPECT_EQ(Menu()->GetImportResult(), 1);
    EXPECT_TRUE(graph->GetMenuView()->GetDatasetsDialog()->isVisible());
    QStringList names;
    for (const DataSetBase* set : RegisteredDataSets()) {
        // Keeps only the sets that carry this file's name, so sets from elsewhere do not count.
        if (set->GetFileName() == "imported.vpd") {
            names << set->GetName();
        }
    }
    // Both sets are named after the file and not after Te and Ne; the second gets `_1` to stay
    // distinct.
    EXPECT_EQ(names, (QStringList{"imported", "imported_1"}));
    graph->GetMenuView()->GetDatasetsDialog()->hide();

    // A lone number is not enough to count as data. The result also falls from 1 back to 0, so it
    // tells of the latest import only.
    WriteAll(Path("notes.txt"), "no numbers here\n1\n");
    dialogs.fileName = Path("notes.txt");
    Menu()->FindItem(4503)->trigger();
    EXPECT_EQ(Menu()->GetImportResult(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"No recognizable data in " + QFileInfo(folder.path()).absoluteFilePath()});

    messages.Clear();
    // Called directly, since a file dialog is not needed to test a file that is gone.
    Menu()->ImportFile(Path("gone.txt"));
    EXPECT_EQ(messages.Texts(), QStringList{"Unable to open file " + Path("gone.txt")});

    dialogs.cancelFiles = true;
    Menu()->ImportData("Import Spectrum");
    EXPECT_EQ(Menu()->GetImportResult(), 0);
}

}  // namespace
